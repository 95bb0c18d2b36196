// The exchange document: a framework document that owns a database, with the
// paths its windows reach it by, and makes both current with its context.
#pragma once

#include "platform/db/db.h"
#include "platform/ui/ui_doc.h"

class CudXchgDoc : public CUiDoc {
public:
    CudXchgDoc() = default;
    ~CudXchgDoc() override = default;

    // Registers the path of a part: its key, whether it is a record set and
    // its parent part (0: the root). Returns 1.
    int AddPathInfo(Am_Slot_Key partKey, int isRecordSet, Am_Slot_Key parentKey);

    // The database root (null before one is built).
    Am_Object GetDatabase() const { return m_db.paths.GetRoot(); }
    void SetDatabase(const Am_Object& root) { m_db.paths.SetRoot(root); }

    CDbDocumentContext& GetDbContext() { return m_db; }
    const CDbDocumentContext& GetDbContext() const { return m_db; }
    const CDbPathMap& GetPathMap() const { return m_db.paths; }

    // Makes the document's database, paths and slot-key names current.
    void MakeContextCurrent() override
    {
        CUiDoc::MakeContextCurrent();
        m_db.MakeCurrent();
    }

private:
    CDbDocumentContext m_db;
};
