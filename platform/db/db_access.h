// Database paths and accesses.
//
// A path names a part of the database: its part key, whether it is a record
// set, and its parent part (0 = the root). A part under a parent record set
// lives in each record of the parent; reaching it takes one record number per
// record parent ("parent record numbers", innermost parent first).
//
// Each document keeps its own path map together with its database root
// (CDbPathMap). dbGetPathMap() answers the map in use: the document makes its
// map current (dbSetCurrentPathMap, or CDbDocumentContext::MakeCurrent) before
// the framework dispatches anything to it; with none made current a
// program-wide map answers. Accesses keep the map they were made with, so a
// window always reaches its own document's database.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/am/am.h"
#include "platform/db/db_recset.h"

using CDbParentArray = std::vector<int>;

struct CDbPath {
    Am_Slot_Key key = 0;
    bool isRecordSet = false;
    Am_Slot_Key parentKey = 0;      // 0: the root
    int numRecordParents = 0;       // record sets above this part
};

class CDbPathMap {
public:
    // Registers (or replaces) the path of a part. Returns 1.
    int AddPathInfo(Am_Slot_Key key, int isRecordSet, Am_Slot_Key parentKey);
    // The path of key, or nullptr (a missing key gives no access).
    const CDbPath* Find(Am_Slot_Key key) const;
    bool Lookup(Am_Slot_Key key, const CDbPath*& path) const;
    std::size_t GetCount() const { return paths_.size(); }
    void RemoveAll() { paths_.clear(); }

    // The database root the paths start from.
    void SetRoot(const Am_Object& root) { root_ = root; }
    const Am_Object& GetRoot() const { return root_; }

    // The object under a path: the part key of the root, or of record
    // parents[0] of the parent's set, and so on up. Null when any step is missing.
    Am_Object Resolve(Am_Slot_Key key, const CDbParentArray& parents) const;

private:
    std::map<Am_Slot_Key, CDbPath> paths_;
    Am_Object root_;
};

// The path map in use (see above).
CDbPathMap& dbGetPathMap();
// Makes map the one in use; nullptr puts the program-wide map back.
void dbSetCurrentPathMap(CDbPathMap* map);

// Everything a document keeps of the database layer: its path map (with its
// root) and its slot-key names. MakeCurrent makes both current.
struct CDbDocumentContext {
    CDbPathMap paths;
    Am_Slot_Key_Names slotNames;
    void MakeCurrent() {
        dbSetCurrentPathMap(&paths);
        Am_Set_Current_Slot_Key_Names(&slotNames);
    }
};

// The part key of the root in use, or the null object.
Am_Object dbIsObjectThere(Am_Slot_Key partKey);
// Record recNum of the record set under key (its path in the map in use gives
// the parents; without a path, the part of the root), or the null object.
Am_Object dbIsRecThere(Am_Slot_Key key, int recNum, const CDbParentArray& parents = {});

// Access to a non-record object or a record set by path. Resolved on every
// use, so it follows records that move. Share accesses with std::shared_ptr:
// "still in use" is a live reference (use_count() > 1).
class CDbObjAccess {
public:
    // path: from dbGetPathMap() (copied; the map in use is kept). A null path
    // gives an access that reaches nothing.
    CDbObjAccess(const CDbPath* path, const CDbParentArray& parents = {});
    virtual ~CDbObjAccess() = default;

    void SetParentArray(const CDbParentArray& parents) { parents_ = parents; }
    const CDbParentArray& GetParentArray() const { return parents_; }
    bool HasPath() const { return hasPath_; }
    const CDbPath& GetPath() const { return path_; }
    Am_Slot_Key GetKey() const { return path_.key; }
    int GetNumRecordParents() const { return path_.numRecordParents; }

    // The object under the path (whatever its actual kind), or null.
    Am_Object GetObject() const;
    // The record set under the path, or null when the object is not one.
    CDbRecSet GetRecSet() const;
    // The object fields are read from: the object itself; for a record access,
    // the record.
    virtual Am_Object GetTarget() const { return GetObject(); }
    virtual bool IsRecordAccess() const { return false; }

protected:
    CDbPath path_;
    bool hasPath_ = false;
    CDbParentArray parents_;
    const CDbPathMap* map_ = nullptr;
};

// Access to one record of a record set by path. When the object under the
// path is not a record set, the access reaches that object itself.
class CDbRecordAccess : public CDbObjAccess {
public:
    CDbRecordAccess(const CDbPath* path, int recNum, const CDbParentArray& parents = {});

    void SetRecNum(int recNum) { recNum_ = recNum; }
    int GetRecNum() const { return recNum_; }
    // The record, or null when the number is out of range.
    Am_Object GetRecord() const;
    Am_Object GetTarget() const override { return GetRecord(); }
    bool IsRecordAccess() const override { return true; }

private:
    int recNum_;
};

using CDbObjAccessPtr = std::shared_ptr<CDbObjAccess>;

// Access to one field (the part fieldKey of an object access's target),
// handed to controls and table columns.
class CDbFieldAccess {
public:
    CDbFieldAccess(Am_Slot_Key fieldKey, CDbObjAccessPtr access);

    Am_Slot_Key GetFieldKey() const { return fieldKey_; }
    const CDbObjAccessPtr& GetObjAccess() const { return access_; }
    // The field object, or null.
    Am_Object GetField() const;
    // A slot of the field (908 by default); empty when there is no field.
    Am_Value GetValue(Am_Slot_Key slot = SLOT_VALUE) const;
    // Stores into a slot of the field; false when there is no field.
    bool SetValue(const Am_Value& value, Am_Slot_Key slot = SLOT_VALUE) const;

private:
    Am_Slot_Key fieldKey_;
    CDbObjAccessPtr access_;
};
