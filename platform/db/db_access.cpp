// Paths, the per-document path map and accesses.
#include "platform/db/db_access.h"

namespace {
CDbPathMap* g_current_map = nullptr;
}

int CDbPathMap::AddPathInfo(Am_Slot_Key key, int isRecordSet, Am_Slot_Key parentKey) {
    CDbPath path;
    path.key = key;
    path.isRecordSet = isRecordSet != 0;
    path.parentKey = parentKey;
    path.numRecordParents = 0;
    if (parentKey != 0) {
        // A parent registered earlier tells how many record sets lie above;
        // one not registered (yet) counts as one record set, as every parent is.
        const CDbPath* parent = Find(parentKey);
        path.numRecordParents = parent ? parent->numRecordParents + 1 : 1;
    }
    paths_[key] = path;
    return 1;
}

const CDbPath* CDbPathMap::Find(Am_Slot_Key key) const {
    auto it = paths_.find(key);
    return it == paths_.end() ? nullptr : &it->second;
}

bool CDbPathMap::Lookup(Am_Slot_Key key, const CDbPath*& path) const {
    path = Find(key);
    return path != nullptr;
}

Am_Object CDbPathMap::Resolve(Am_Slot_Key key, const CDbParentArray& parents) const {
    // Walk from the part up to the root, then come back down.
    std::vector<const CDbPath*> chain;
    for (const CDbPath* p = Find(key); p; p = p->parentKey ? Find(p->parentKey) : nullptr) {
        chain.push_back(p);
        if (chain.size() > 16) return Am_Object();   // a loop in the paths
        if (p->parentKey && !Find(p->parentKey)) return Am_Object();
    }
    if (chain.empty()) return Am_Object();
    Am_Object obj = root_.Get_Part(chain.back()->key);
    // chain.back() hangs from the root; each further step hangs from a record
    // (or the object itself when the parent is not a record set).
    std::size_t level = chain.size() - 1;   // record numbers: innermost parent first
    for (std::size_t i = chain.size() - 1; i-- > 0;) {
        --level;
        Am_Object container = obj;
        if (CDbRecSet::Is(obj)) {
            if (level >= parents.size()) return Am_Object();
            container = CDbRecSet(obj).GetRecord(parents[level]);
        }
        obj = container.Get_Part(chain[i]->key);
        if (!obj.Valid()) return Am_Object();
    }
    return obj;
}

CDbPathMap& dbGetPathMap() {
    static CDbPathMap program_wide;
    return g_current_map ? *g_current_map : program_wide;
}

void dbSetCurrentPathMap(CDbPathMap* map) { g_current_map = map; }

Am_Object dbIsObjectThere(Am_Slot_Key partKey) { return dbGetPathMap().GetRoot().Get_Part(partKey); }

Am_Object dbIsRecThere(Am_Slot_Key key, int recNum, const CDbParentArray& parents) {
    const CDbPathMap& map = dbGetPathMap();
    Am_Object obj = map.Find(key) ? map.Resolve(key, parents) : map.GetRoot().Get_Part(key);
    return CDbRecSet(obj).GetRecord(recNum);
}

// ---------------------------------------------------------------- accesses

CDbObjAccess::CDbObjAccess(const CDbPath* path, const CDbParentArray& parents)
    : hasPath_(path != nullptr), parents_(parents), map_(&dbGetPathMap()) {
    if (path) path_ = *path;
}

Am_Object CDbObjAccess::GetObject() const {
    if (!hasPath_ || !map_) return Am_Object();
    return map_->Resolve(path_.key, parents_);
}

CDbRecSet CDbObjAccess::GetRecSet() const { return CDbRecSet(GetObject()); }

CDbRecordAccess::CDbRecordAccess(const CDbPath* path, int recNum, const CDbParentArray& parents)
    : CDbObjAccess(path, parents), recNum_(recNum) {}

Am_Object CDbRecordAccess::GetRecord() const {
    Am_Object obj = GetObject();
    if (CDbRecSet::Is(obj)) return CDbRecSet(obj).GetRecord(recNum_);
    return obj;   // a path registered as a record set whose object is not one
}

CDbFieldAccess::CDbFieldAccess(Am_Slot_Key fieldKey, CDbObjAccessPtr access)
    : fieldKey_(fieldKey), access_(std::move(access)) {}

Am_Object CDbFieldAccess::GetField() const {
    if (!access_) return Am_Object();
    return access_->GetTarget().Get_Part(fieldKey_);
}

Am_Value CDbFieldAccess::GetValue(Am_Slot_Key slot) const {
    Am_Object field = GetField();
    return field.Valid() ? field.Get(slot) : Am_Value();
}

bool CDbFieldAccess::SetValue(const Am_Value& value, Am_Slot_Key slot) const {
    Am_Object field = GetField();
    if (!field.Valid()) return false;
    field.Set(slot, value);
    return true;
}
