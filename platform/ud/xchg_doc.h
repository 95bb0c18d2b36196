// The exchange document: a framework document that owns a database, with the
// paths its windows reach it by, and makes both current with its context.
#pragma once

#include "platform/db/db.h"
#include "platform/ui/ui_doc.h"

class CudXchgDoc : public CUiDoc {
    DECLARE_DYNAMIC(CudXchgDoc)
public:
    CudXchgDoc() = default;
    ~CudXchgDoc() override;

    // Registers the path of a part: its key, whether it is a record set and
    // its parent part (0: the root). Returns 1.
    int AddPathInfo(Am_Slot_Key partKey, int isRecordSet, Am_Slot_Key parentKey);

    // The database root (null before one is built).
    Am_Object GetDatabase() const { return m_db.paths.GetRoot(); }
    void SetDatabase(const Am_Object& root) { m_db.paths.SetRoot(root); }
    Am_Object GetDatabaseRoot() const override { return GetDatabase(); }

    CDbDocumentContext& GetDbContext() { return m_db; }
    const CDbDocumentContext& GetDbContext() const { return m_db; }
    const CDbPathMap& GetPathMap() const { return m_db.paths; }

    // Makes the document's database, paths, slot-key names and window
    // representations current.
    void MakeContextCurrent() override;

private:
    CDbDocumentContext m_db;
};
