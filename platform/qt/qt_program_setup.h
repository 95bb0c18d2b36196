// The look every run shares (the program and the display's tests): Qt's
// Fusion style, the font that stands in for the dialog font and Qt's own
// texts in Russian.
#pragma once

namespace qtd {

// Call once a QApplication exists.
void PrepareApplication();
// Qt's own texts (its file, print and colour dialogs) in Russian, from
// Qt's translations on this machine; false where they are not installed.
bool LoadQtTranslations();

} // namespace qtd
