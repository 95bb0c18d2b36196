/*
 * Converts text between cp1251 and QString by way of UTF-8; the typed-input filter and its
 * complement run that same conversion one character at a time.
 */
#include "platform/qt/qt_text.h"

#include "platform/win/codepage.h"

namespace qtd {

QString FromCp(const std::string& cp1251)
{
    const std::string utf8 = win::Cp1251ToUtf8(cp1251);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString FromCp(const char* cp1251)
{
    // A null pointer gives an empty text; std::string must not be built from null.
    return FromCp(std::string(cp1251 ? cp1251 : ""));
}

std::string ToCp(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return win::Utf8ToCp1251(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

std::string ToCpTyped(const QString& text)
{
    std::string out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Keep surrogate pairs together: they are never in cp1251 anyway.
        QString one = text.mid(i, text.at(i).isHighSurrogate() ? 2 : 1);
        if (one.size() == 2) ++i;
        const std::string cp = ToCp(one);
        // A '?' counts only if it was typed as '?': "a中?" gives "a?", the middle one being a
        // substitute.
        if (cp.size() == 1 && (cp[0] != '?' || one == QLatin1String("?"))) out += cp;
    }
    return out;
}

std::string NotInCp(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString one = text.mid(i, text.at(i).isHighSurrogate() ? 2 : 1);
        if (one.size() == 2) ++i;
        // Whatever the typed filter drops is what cp1251 lacks, so a real '?' is not reported.
        if (ToCpTyped(one).empty()) out += one;
    }
    const QByteArray utf8 = out.toUtf8();
    return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

QString StripMnemonic(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            // The second '&' is skipped with the first: "A&&B &C" gives "A&B C"; a lone '&' at the
            // end just goes.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += text.at(i);
    }
    return out;
}

} // namespace qtd
