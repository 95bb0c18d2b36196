// A recorder of the feature entry points the document calls, in the order it
// calls them. The program installs none; a test installs one to hold the
// document to its fixed orders (slot keys, database, paths, constraints,
// window representations, layouts and transfers, post-load fix-ups, the
// set-up after an open, the steps before a pack). Without a recorder a call
// costs one test of a pointer.
#pragma once

using DocCallRecorder = void (*)(const char* entryPoint);

// Installs the recorder (nullptr: none); returns the one it replaces.
DocCallRecorder SetDocCallRecorder(DocCallRecorder recorder);

namespace docdetail {
extern DocCallRecorder g_docCallRecorder;
} // namespace docdetail

inline void NoteDocCall(const char* entryPoint)
{
    if (docdetail::g_docCallRecorder)
        docdetail::g_docCallRecorder(entryPoint);
}

// A free function of a feature, noted and then called: TAVIK_DOC_CALL(f)(args).
#define TAVIK_DOC_CALL(fn) (NoteDocCall(#fn), fn)
