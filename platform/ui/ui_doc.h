// The framework document: a document that knows whether any of its fields
// holds an invalid value.
#pragma once

#include "platform/am/am.h"
#include "platform/mfc/mfc_doc.h"

#include <vector>

class CUiDoc : public CDocument {
public:
    CUiDoc() = default;
    ~CUiDoc() override = default;

    // True while some field of the document is marked invalid.
    virtual BOOL HasInvalidField() { return m_invalidFields.empty() ? FALSE : TRUE; }

    // Marks a field (a field object of the database) invalid or valid again.
    void SetFieldInvalid(const Am_Object& field, bool invalid);
    void ClearInvalidFields() { m_invalidFields.clear(); }

private:
    std::vector<Am_Object> m_invalidFields;
};
