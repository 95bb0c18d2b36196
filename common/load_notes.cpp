// The notes of values kept from a load.
#include "common/load_notes.h"

#include "common/doc_state.h"

namespace {

struct LoadNotes {
    Am_Object root;   // the database the notes were made for
    std::vector<std::string> lines;
};

LoadNotes& Notes()
{
    static LoadNotes notes;
    return notes;
}

} // namespace

void NoteLoadFields(const std::string& blockName, const std::vector<std::string>& fields)
{
    LoadNotes& notes = Notes();
    // Notes belong to one database; the first note for a different root discards those still
    // waiting for the old one.
    if (notes.root != DbRoot()) {
        notes.root = DbRoot();
        notes.lines.clear();
    }
    for (const std::string& field : fields)
        notes.lines.push_back(blockName + ": " + field);
}

std::vector<std::string> TakeLoadNotes()
{
    LoadNotes& notes = Notes();
    const bool ours = notes.root == DbRoot();
    std::vector<std::string> lines;
    // The swap empties the store, so each note is handed out at most once.
    lines.swap(notes.lines);
    notes.root = Am_Object();
    // Notes made for another database are dropped, not returned.
    if (!ours)
        lines.clear();
    return lines;
}

// Record 3 gives the slot's name followed by " (3)".
std::string LoadNoteName(Am_Slot_Key key, int record)
{
    return Am_Get_Slot_Key_Name(key) + " (" + std::to_string(record) + ")";
}
