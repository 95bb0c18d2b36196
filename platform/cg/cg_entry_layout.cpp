/*
 * Collects the fields of one block entry and checks them while they are added. CcgEntryBuilder
 * compares each field with the entry size and with a running position, shows a message box for a
 * fault, and still hands the field to CcgEntryLayout, which owns it and finds it by key. The
 * overlap and gap checks look only at the previous field, so fields are expected in ascending
 * position. The sum of the lengths is judged in Finish, after the last Add.
 */
#include "platform/cg/cg_entry_layout.h"

#include "platform/win/msgbox.h"

#include <cstdio>

std::string CcgBlockID::ToString() const
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "(%u,%u)", GetByteOffset(), GetBitNumber());
    return buf;
}

bool CcgEntryLayout::AddField(unsigned key, CcgFieldLayout* field)
{
    // Owned from the start, so that a field refused for a duplicate key is deleted on return.
    std::unique_ptr<CcgFieldLayout> owned(field);
    if (!field || HasKey(key))
        return false;
    // The index is the place the field is about to take. Fields are only appended, so it stays
    // right.
    m_index.emplace(key, m_fields.size());
    if (field->GetEndBit() > m_maxEnd)
        m_maxEnd = field->GetEndBit();
    m_total += field->GetLengthInBits();
    ++m_ofKind[static_cast<size_t>(field->GetKind()) % 3];
    m_fields.push_back(Item{key, std::move(owned)});
    return true;
}

const CcgFieldLayout* CcgEntryLayout::GetField(unsigned key) const
{
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : m_fields[it->second].field.get();
}

bool CcgEntryLayout::Lookup(unsigned key, const CcgFieldLayout*& field) const
{
    field = GetField(key);
    return field != nullptr;
}

std::string cgFieldOutsideEntryText(const std::string& fieldName)
{
    return "ОШИБКА! - Поле (" + fieldName + ") выходит за наибольший размер записи. " + std::string(7, '\t') +
           "Проверьте смещение в байтах (отсчёт от 0)";
}

std::string cgFieldOverlapText(const std::string& fieldName)
{
    return "ОШИБКА! - Поле (" + fieldName + ") перекрывает предыдущее поле";
}

std::string cgFieldGapText(const std::string& fieldName)
{
    return "Между полем " + fieldName + " и предыдущим полем есть промежуток";
}

std::string cgTotalFieldSizeText(const CcgBlockID& id)
{
    char buf[128];
    std::snprintf(buf, sizeof buf,
                  "ОШИБКА - Общий размер полей не может быть больше размера записи. Блок: байт %d, бит %d ",
                  static_cast<int>(id.GetByteOffset()), static_cast<int>(id.GetBitNumber()));
    return buf;
}

void cgShowFieldOutsideEntry(const std::string& fieldName)
{
    win::MessageBox(cgFieldOutsideEntryText(fieldName), {}, win::MB_OK);
}

void cgShowFieldOverlap(const std::string& fieldName)
{
    win::MessageBox(cgFieldOverlapText(fieldName), {}, win::MB_OK);
}

void cgShowTotalFieldSizeTooLarge(const CcgBlockID& id)
{
    win::MessageBox(cgTotalFieldSizeText(id), {}, win::MB_OK);
}

CcgEntryBuilder::CcgEntryBuilder(CcgEntryLayout* entry, unsigned entrySizeInBits, const CcgBlockID& id,
                                 unsigned checks)
    : m_entry(entry), m_entryBits(entrySizeInBits), m_id(id), m_checks(checks)
{
}

bool CcgEntryBuilder::Add(unsigned key, CcgFieldLayout* field, const std::string& name)
{
    if (!field)
        return false;
    const size_t start = field->GetStartBit();
    const unsigned length = field->GetLengthInBits();

    // A field whose last bit lies beyond the entry.
    if (m_checks & CHECK_OUTSIDE) {
        if (field->GetEndBit() > m_entryBits) {
            cgShowFieldOutsideEntry(name);
            ++m_faults;
        }
    }
    // Counted from bit 7 of byte 0, as GetStartBit counts: byte 2, bit 5 gives 16 + 2 = 18.
    const size_t running = static_cast<size_t>(m_byte) * 8 + (7 - m_bit);
    if (!m_first) {
        if (start < running) {
            if (m_checks & CHECK_OVERLAP) {
                cgShowFieldOverlap(name);
                ++m_faults;
            }
        } else if (start > running) {
            // A gap is allowed: it leaves a text for the caller but counts as no fault.
            m_lastGap = cgFieldGapText(name);
        }
    }
    m_first = false;
    // The position restarts from the field itself, so a gap or an overlap is not carried into the
    // next check: 12 bits from byte 1, bit 7 end before bit 20, which is byte 2, bit 3.
    m_byte = field->GetByteOffset();
    m_bit = field->GetBitNumber();
    cgUpdateAsPerByteSpread(m_byte, m_bit, length);
    m_total += length;
    // This has to come last, because a duplicate key deletes the field.
    return m_entry->AddField(key, field);
}

bool CcgEntryBuilder::Finish()
{
    // Fields that fill the entry exactly pass.
    if ((m_checks & CHECK_TOTAL) && m_total > m_entryBits) {
        cgShowTotalFieldSizeTooLarge(m_id);
        ++m_faults;
    }
    return m_faults == 0;
}
