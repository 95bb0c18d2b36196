// The notes of values kept from a load.
#include "tones/tones_notes.h"

#include "common/doc_state.h"
#include "platform/win/msgbox.h"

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

void NoteTonesFault(std::vector<std::string>& faults, const CDbRecSet& set, int r, Am_Slot_Key key)
{
    if (dbIsLoadedValueOutside(set.GetRecord(r).Get_Object(key)))
        return;
    faults.push_back(Am_Get_Slot_Key_Name(key) + " (" + std::to_string(r) + ")");
}

void NoteTonesKeptValues(const std::string& blockName, const std::vector<std::string>& fields)
{
    LoadNotes& notes = Notes();
    if (notes.root != DbRoot()) {
        notes.root = DbRoot();
        notes.lines.clear();
    }
    for (const std::string& field : fields)
        notes.lines.push_back(blockName + ": " + field);
}

void ReportTonesKeptValues()
{
    LoadNotes& notes = Notes();
    const bool ours = notes.root == DbRoot();
    std::vector<std::string> lines;
    lines.swap(notes.lines);
    notes.root = Am_Object();
    if (!ours || lines.empty())
        return;
    std::string text = "Значения, которые нельзя выбрать, сохранены и отмечены как недопустимые:";
    for (const std::string& line : lines)
        text += "\n" + line;
    win::MessageBox(text, {}, MB_OK | MB_ICONWARNING);
}
