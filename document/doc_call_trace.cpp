/*
 * Keeps the one recorder pointer that NoteDocCall tests, and swaps it for another on request.
 */
#include "document/doc_call_trace.h"

namespace docdetail {
DocCallRecorder g_docCallRecorder = nullptr;
} // namespace docdetail

DocCallRecorder SetDocCallRecorder(DocCallRecorder recorder)
{
    DocCallRecorder previous = docdetail::g_docCallRecorder;
    docdetail::g_docCallRecorder = recorder;
    return previous;
}
