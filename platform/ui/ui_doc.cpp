#include "platform/ui/ui_doc.h"

#include <algorithm>

void CUiDoc::SetFieldInvalid(const Am_Object& field, bool invalid)
{
    auto it = std::find(m_invalidFields.begin(), m_invalidFields.end(), field);
    if (it != m_invalidFields.end()) {
        if (!invalid)
            m_invalidFields.erase(it);
        return;
    }
    if (invalid)
        m_invalidFields.push_back(field);
}
