// The list and reference fields whose stored value is the entry chosen (the
// pack stores the chosen index and has nothing to store when none is): each
// is marked as requiring a choice, so that while it applies with nothing
// selected it shows invalid in its window and counts among the document's
// invalid fields, before any save or write refuses it. Which fields these are
// the block transfers say themselves, by the pack they register them with.
#include "document/doc_blocks.h"

#include "platform/win/msgbox.h"

void MarkListsThatRequireAChoice(CudcQelDoc& doc)
{
    if (!DbRoot().Valid())
        return;
    // A survey moves no value; what a transfer would say about the values
    // held waits for the save or write.
    win::ScopedRecordingMessageBoxes quiet;
    const bool mobile = CurrentModelCaps().portable == 0;
    std::size_t count = 0;
    const DocBlockRow* rows = GetDocBlockTable(count);
    for (std::size_t i = 0; i < count; ++i) {
        const DocBlockRow& row = rows[i];
        const BlockTransferFn transfer = mobile && row.mobileTransfer ? row.mobileTransfer : row.transfer;
        if (transfer)
            transfer(doc, row.Id(), nullptr, UDC_SURVEY, 0, 0, nullptr);
    }
}
