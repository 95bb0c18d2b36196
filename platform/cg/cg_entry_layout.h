// Entry layouts: the fields of one block entry, keyed by codeplug field key
// (the id of the string that names the field), and the checks every block
// layout builder runs while it adds fields.
#pragma once

#include "platform/cg/cg_block_id.h"
#include "platform/cg/cg_field_layout.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CcgEntryLayout {
public:
    CcgEntryLayout() = default;
    CcgEntryLayout(const CcgEntryLayout&) = delete;
    CcgEntryLayout& operator=(const CcgEntryLayout&) = delete;

    // Adds a field under its key and takes ownership of it. A key already
    // present keeps its first layout: the new field is deleted and the answer
    // is false.
    bool AddField(unsigned key, CcgFieldLayout* field);

    bool HasKey(unsigned key) const { return m_index.count(key) != 0; }
    // The field under the key, or null.
    const CcgFieldLayout* GetField(unsigned key) const;
    bool Lookup(unsigned key, const CcgFieldLayout*& field) const;
    // Place of the key in the order of adding, or -1.
    int IndexOf(unsigned key) const
    {
        auto it = m_index.find(key);
        return it == m_index.end() ? -1 : static_cast<int>(it->second);
    }

    // Fields in the order they were added.
    size_t GetCount() const { return m_fields.size(); }
    unsigned GetKeyAt(size_t i) const { return m_fields[i].key; }
    const CcgFieldLayout* GetFieldAt(size_t i) const { return m_fields[i].field.get(); }

    // The bit after the end of the field that reaches furthest (0 when empty).
    size_t GetMaxEndBit() const { return m_maxEnd; }
    // Sum of the fields' lengths in bits.
    size_t GetTotalFieldBits() const { return m_total; }
    // The number of fields of a kind.
    size_t GetCountOf(CcgFieldLayout::Kind kind) const { return m_ofKind[static_cast<size_t>(kind) % 3]; }

private:
    struct Item {
        unsigned key;
        std::unique_ptr<CcgFieldLayout> field;
    };
    std::vector<Item> m_fields;
    std::unordered_map<unsigned, size_t> m_index;
    size_t m_maxEnd = 0;
    size_t m_total = 0;
    size_t m_ofKind[3] = {};
};

// Moves a running position (byte, bit 7..0) past a field of `lengthInBits`
// that starts at it: the position afterwards is the next free bit.
template <typename B, typename K>
inline void cgUpdateAsPerByteSpread(B& byte, K& bit, unsigned lengthInBits)
{
    const size_t pos = static_cast<size_t>(byte) * 8 + (7 - (static_cast<unsigned>(bit) & 7)) + lengthInBits;
    byte = static_cast<B>(pos / 8);
    bit = static_cast<K>(7 - pos % 8);
}

// The texts of the layout faults. Each is shown in a message box with an OK
// button, and the build goes on.
std::string cgFieldOutsideEntryText(const std::string& fieldName);
std::string cgFieldOverlapText(const std::string& fieldName);
std::string cgFieldGapText(const std::string& fieldName); // formatted, never shown
std::string cgTotalFieldSizeText(const CcgBlockID& id);

void cgShowFieldOutsideEntry(const std::string& fieldName);
void cgShowFieldOverlap(const std::string& fieldName);
void cgShowTotalFieldSizeTooLarge(const CcgBlockID& id);

// The step every block layout builder takes per field: check the field
// against the entry size and the running position, report a fault, move the
// running position past the field, add its length to the running total and
// put it into the entry (a key already present keeps its first layout).
// Finish() checks the total. Which checks run is the builder's choice.
class CcgEntryBuilder {
public:
    enum Checks : unsigned {
        CHECK_OUTSIDE = 1, // the field reaches past the entry
        CHECK_OVERLAP = 2, // the field starts before the end of the previous one
        CHECK_TOTAL = 4,   // the fields add up to more than the entry (Finish)
        CHECK_ALL = 7,
    };

    CcgEntryBuilder(CcgEntryLayout* entry, unsigned entrySizeInBits, const CcgBlockID& id,
                    unsigned checks = CHECK_ALL);

    // Adds the field (ownership passes) under its key with the field's name
    // for the messages. Returns false when the key was already present.
    bool Add(unsigned key, CcgFieldLayout* field, const std::string& name);
    // Runs the total check; true when no fault was found by any check.
    bool Finish();

    unsigned GetRunningByte() const { return m_byte; }
    unsigned GetRunningBit() const { return m_bit; }
    size_t GetRunningTotal() const { return m_total; }
    // The gap text of the last field that left a gap before it (empty when none).
    const std::string& GetLastGapText() const { return m_lastGap; }
    int GetFaultCount() const { return m_faults; }

private:
    CcgEntryLayout* m_entry;
    unsigned m_entryBits;
    CcgBlockID m_id;
    unsigned m_checks;
    unsigned m_byte = 0;
    unsigned m_bit = 7;
    size_t m_total = 0;
    bool m_first = true;
    int m_faults = 0;
    std::string m_lastGap;
};
