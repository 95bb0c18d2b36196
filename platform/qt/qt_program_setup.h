// The look every run shares (the program and the display's tests): Qt's
// Fusion style and the font that stands in for the dialog font.
#pragma once

namespace qtd {

// Call once a QApplication exists.
void PrepareApplication();

} // namespace qtd
