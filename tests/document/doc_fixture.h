// Helpers of the codeplug-document tests: the strings registered once, a
// temporary folder, a recording message-box service, and a document made
// new or opened from a file.
#pragma once

#include "document/tavik_doc.h"
#include "document/doc_versions.h"
#include "identity/mdf_db.h"
#include "identity/radinfo_db.h"
#include "platform/udc/fh_file_handler.h"
#include "platform/win/codepage.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <regex>
#include <string>

namespace doctest {

inline void RegisterStringsOnce()
{
    static const bool done = [] {
        RegisterDocStrings();
        return true;
    }();
    (void)done;
}

// A folder of its own under the system's temporary folder, removed at the end.
class TempFolder {
public:
    TempFolder()
    {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("tavik-doc-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A file name in the folder, as the cp1251 path the document takes.
    std::string File(const std::string& name) const { return win::Utf8ToCp1251((path_ / name).u8string()); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A document that has made a new codeplug of the model.
inline std::unique_ptr<CTavikDoc> NewDocument(const GUID& model)
{
    auto doc = std::make_unique<CTavikDoc>();
    doc->SetCurUUID(model);
    EXPECT_TRUE(doc->OnNewDocument());
    return doc;
}

// A new codeplug of a mobile radio: the capabilities say mobile before the
// database is built, so that the blocks whose layout follows the radio form
// (the buttons) are laid out for a mobile radio when the model properties
// are then made mobile too.
inline std::unique_ptr<CTavikDoc> NewMobileDocument(const GUID& model)
{
    auto doc = std::make_unique<CTavikDoc>();
    doc->GetModelCaps().portable = 0;
    doc->SetCurUUID(model);
    EXPECT_TRUE(doc->OnNewDocument());
    return doc;
}

inline Am_Object Part(CTavikDoc& doc, Am_Slot_Key key)
{
    doc.MakeContextCurrent();
    return doc.GetDatabase().Get_Part(key);
}

inline Am_Value FieldValue(CTavikDoc& doc, Am_Slot_Key part, Am_Slot_Key field, Am_Slot_Key slot = SLOT_VALUE)
{
    return Part(doc, part).Get_Object(field).Get(slot);
}

// The image inside a codeplug file, changed by `edit` and written back
// (the read-only region's checksum made right again).
template <class Edit>
void EditFileImage(const std::string& path, Edit edit)
{
    const auto file = std::filesystem::u8path(win::Cp1251ToUtf8(path));
    CFhHeader header;
    std::vector<uint8_t> data;
    std::string error;
    ASSERT_TRUE(CFhFileHandler::Read(file, CFhFileHandler::FH_CODEPLUG, header, data, error)) << error;
    std::vector<uint8_t> image(data.begin() + CFhFileHandler::kFormatVersionSize, data.end());
    edit(image);
    unsigned sum = 0;
    for (size_t i = 0; i + 1 < 128; ++i)
        sum += image[i];
    image[127] = static_cast<uint8_t>(0x100 - (sum & 0xFF));
    data.resize(CFhFileHandler::kFormatVersionSize);
    data.insert(data.end(), image.begin(), image.end());
    ASSERT_TRUE(CFhFileHandler::Write(file, header, data, error)) << error;
}

// The image inside a codeplug file.
inline std::vector<uint8_t> FileImage(const std::string& path)
{
    CFhHeader header;
    std::vector<uint8_t> data;
    std::string error;
    EXPECT_TRUE(CFhFileHandler::Read(std::filesystem::u8path(win::Cp1251ToUtf8(path)), CFhFileHandler::FH_CODEPLUG,
                                     header, data, error))
        << error;
    if (data.size() < CFhFileHandler::kFormatVersionSize)
        return {};
    return std::vector<uint8_t>(data.begin() + CFhFileHandler::kFormatVersionSize, data.end());
}

inline unsigned Word(const std::vector<uint8_t>& image, size_t at) { return image[at] * 256u + image[at + 1]; }
inline void PutWord(std::vector<uint8_t>& image, size_t at, unsigned v)
{
    image[at] = static_cast<uint8_t>(v >> 8);
    image[at + 1] = static_cast<uint8_t>(v);
}

// The image made `size` bytes long: filler after the read-write region's
// blocks, the size in the radio information and in the read-only region's
// trailer (EditFileImage makes the checksum right).
inline void Lengthen(std::vector<uint8_t>& image, size_t size)
{
    image.resize(size, 0xFF);
    PutWord(image, 62, static_cast<unsigned>(size));
    PutWord(image, 125, static_cast<unsigned>(size));
}

// Makes the codeplug file `path` from a new portable codeplug of the first model.
inline void MakeCodeplugFile(const std::string& path)
{
    auto doc = NewDocument(GetRadioModels()[0].guid);
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
}

// The boxes shown, without the button check's recommendations ("В LTR …",
// "В Конвенциональн. …") and the control knob's ("Рекомендуется, чтобы
// ручка управления …"), which a new JX codeplug's default buttons and knob
// call for at every save.
inline std::vector<std::string> OtherThanButtonCheck(const std::vector<std::string>& texts)
{
    std::vector<std::string> others;
    for (const std::string& text : texts)
        if (text.rfind("В LTR ", 0) != 0 && text.rfind("В Конвенциональн. ", 0) != 0 &&
            text.rfind("Рекомендуется, чтобы ручка управления ", 0) != 0)
            others.push_back(text);
    return others;
}

// The same, and the one report after an open that names the conventional
// knob alone: a codeplug saved before its model properties were changed in
// the test holds a knob code that the knob's choice does not give on the
// model it opens as; the code goes back as read and the knob is named.
inline std::vector<std::string> OtherThanButtonCheckAndKeptKnob(const std::vector<std::string>& texts)
{
    std::vector<std::string> others;
    for (const std::string& text : OtherThanButtonCheck(texts))
        if (text.rfind("Значения этих полей", 0) != 0 || text.find("Поворотная ручка.") == std::string::npos ||
            text.find(';') != std::string::npos)
            others.push_back(text);
    return others;
}

// Whether a load's report names field `name` of record r: a block's own note
// "name (r)", the document's "name (<record set> r)" with the record's alias
// where it has one, as the tree names the record, or "name (запись r)" for a
// record the tree does not name.
inline bool ReportNamesRecord(const std::string& report, const std::string& name, int r)
{
    static const std::regex words("^([^()\n]*? )?([0-9]+)( [^)\n]*)?\\)");
    const std::string open = name + " (";
    for (std::size_t at = report.find(open); at != std::string::npos; at = report.find(open, at + 1)) {
        std::smatch m;
        const std::string rest = report.substr(at + open.size());
        if (std::regex_search(rest, m, words) && std::stoi(m[2].str()) == r)
            return true;
    }
    return false;
}

} // namespace doctest
