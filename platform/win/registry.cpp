/*
 * Keeps a registry of keys and values in two text files per root, a user file that is written and
 * a system file that is only read, and offers it both as plain C++ functions and as Windows-style
 * calls. A read loads the root on first use and looks in the user layer before the system one. A
 * change first takes in a user file altered on disk, copies the layer, edits it and calls Persist,
 * which writes the file or puts the copy back. All of it shares one Store without locks, so
 * callers on several threads must take turns.
 */
#include "platform/win/registry.h"

#include "platform/win/codepage.h"
#include "platform/win/file_read.h"
#include "platform/win/msgbox.h"
#include "platform/win/services.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unordered_map>

namespace win {
namespace {

const char* const kHeader = "; Tavik registry store, format 1";
const char* const kHeaderPrefix = "; Tavik registry store, format ";

struct NamedValue {
    std::string name;
    RegValue value;
};

// Maps are keyed by the lower-case form, which makes lookups ignore case, while the spelling first
// written is kept for the file and for listings.
struct KeyData {
    std::string path; // as first written
    std::map<std::string, NamedValue> values; // by lower-case name
};

using Layer = std::map<std::string, KeyData>; // by lower-case path

// Tells whether a file changed since it was last read or written. A missing file has its own
// stamp, so one that appears or vanishes counts as changed too. Nanoseconds and size help to tell
// apart two writes within the same second.
struct FileStamp {
    bool exists = false;
    std::int64_t mtime = 0;
    std::int64_t mtimeNs = 0;
    std::int64_t size = 0;
    bool operator==(const FileStamp& o) const
    {
        return exists == o.exists && mtime == o.mtime && mtimeNs == o.mtimeNs && size == o.size;
    }
};

// One top-level key with its two layers. Changes go to `user` alone; `system` is filled from its
// file and supplies what the user layer lacks.
struct Root {
    const char* fileName;
    const char* title;
    Layer user;
    Layer system;
    bool loaded = false;
    FileStamp stamp;
    bool batchDirty = false;
    // The user layer as it stood before the batch's first change to this root; it means something
    // only while batchDirty is set.
    Layer batchBefore;
    // The user file is there but could not be read (or set aside): it is
    // never written over, and changes live until the program ends.
    bool sessionOnly = false;
};

std::string Lower(const std::string& s)
{
    std::string r;
    r.reserve(s.size());
    // Works byte by byte, so the result has the length of the input. ListSubKeys depends on this
    // when it cuts the original spelling at positions found in the lower-case one.
    for (char c : s) r += ToLower1251(c);
    return r;
}

// "A\\B\\\\C\\" -> "A\B\C"; false when a part holds a control character.
bool NormalisePath(const std::string& in, std::string& out)
{
    out.clear();
    std::string part;
    auto flush = [&] {
        // Empty parts vanish here, which is how leading, trailing and doubled separators
        // disappear.
        if (part.empty()) return;
        if (!out.empty()) out += '\\';
        out += part;
        part.clear();
    };
    for (char c : in) {
        // A forward slash separates parts as well, so a key name can never contain one.
        if (c == '\\' || c == '/') {
            flush();
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x20) return false;
        part += c;
    }
    flush();
    return true;
}

FileStamp StampOf(const std::filesystem::path& path)
{
    FileStamp s;
    struct stat st;
    // Any failure of stat, not only a missing file, gives the stamp of a missing file.
    if (stat(path.c_str(), &st) != 0) return s;
    s.exists = true;
    s.mtime = st.st_mtim.tv_sec;
    s.mtimeNs = st.st_mtim.tv_nsec;
    s.size = st.st_size;
    return s;
}

// ---- File format ---------------------------------------------------------------

std::string Escape(const std::string& cp1251)
{
    std::string out;
    // Converted first and escaped after. In UTF-8 the bytes of a letter outside ASCII are all 0x80
    // or higher, so none of them can be mistaken for a quote, a backslash or a control character.
    for (char c : Cp1251ToUtf8(cp1251)) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
                out += hex;
            } else {
                out += c;
            }
        }
    }
    return out;
}

// Reads a quoted text at `pos` (which holds the opening quote).
bool ReadQuoted(const std::string& line, size_t& pos, std::string& out)
{
    if (pos >= line.size() || line[pos] != '"') return false;
    std::string utf8;
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            // On success `pos` is left just past the closing quote, where the caller goes on to
            // look for '=' or the end of the line.
            ++pos;
            // Converted only once the whole text is gathered, since a single letter may span
            // several UTF-8 bytes. `out` is untouched when reading fails.
            out = Utf8ToCp1251(utf8);
            return true;
        }
        if (c != '\\') {
            utf8 += c;
            continue;
        }
        if (++pos >= line.size()) return false;
        switch (line[pos]) {
        case '\\': utf8 += '\\'; break;
        case '"': utf8 += '"'; break;
        case 'n': utf8 += '\n'; break;
        case 'r': utf8 += '\r'; break;
        case 't': utf8 += '\t'; break;
        case 'x': {
            // Both hex digits must be on the line. For \x1b the two digits give 27, and `pos` then
            // skips them, the loop's own step moving past the last.
            if (pos + 2 >= line.size()) return false;
            char hex[3] = {line[pos + 1], line[pos + 2], 0};
            char* end = nullptr;
            long v = std::strtol(hex, &end, 16);
            if (!end || *end) return false;
            utf8 += static_cast<char>(v);
            pos += 2;
            break;
        }
        // An unknown escape makes the line faulty, so that its text is not silently altered by the
        // next write.
        default: return false;
        }
    }
    return false;
}

// Writes keys and values in the order of their lower-case names, so the same contents always give
// the same file. Parse must be able to read back each form written here.
std::string Serialise(const Layer& layer)
{
    std::ostringstream out;
    out << kHeader << "\n";
    for (const auto& [lower, key] : layer) {
        (void)lower;
        // The path goes in without escapes. NormalisePath has barred control characters from it,
        // and Parse ends the path at the last ']' of the line, so a ']' inside a name survives.
        out << "\n[" << Cp1251ToUtf8(key.path) << "]\n";
        for (const auto& [lname, nv] : key.values) {
            (void)lname;
            // The unnamed value of a key is written as a bare @, without quotes.
            if (nv.name.empty())
                out << "@=";
            else
                out << '"' << Escape(nv.name) << "\"=";
            const RegValue& v = nv.value;
            if (v.type == REG_DWORD) {
                DWORD d = 0;
                // The data holds the lowest byte first: 2A 01 00 00 becomes 0x12A and is written
                // as dword:0000012a. Missing bytes count as zero.
                for (size_t i = 0; i < 4 && i < v.data.size(); ++i) d |= static_cast<DWORD>(static_cast<unsigned char>(v.data[i])) << (8 * i);
                char buf[24];
                std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<unsigned>(d));
                out << buf;
            } else if (v.type == REG_SZ || v.type == REG_EXPAND_SZ) {
                out << (v.type == REG_EXPAND_SZ ? "expand:" : "") << '"' << Escape(v.data) << '"';
            } else {
                char head[24];
                // Other types keep their number in decimal, so type 7 is written as hex(7): and
                // Parse restores the same type from it.
                std::snprintf(head, sizeof head, "hex(%u):", static_cast<unsigned>(v.type));
                out << (v.type == REG_BINARY ? std::string("hex:") : std::string(head));
                for (size_t i = 0; i < v.data.size(); ++i) {
                    char b[4];
                    std::snprintf(b, sizeof b, "%s%02x", i ? "," : "", static_cast<unsigned char>(v.data[i]));
                    out << b;
                }
            }
            out << "\n";
        }
    }
    return out.str();
}

// Parses a whole file; on a fault answers false with the line number.
bool Parse(const std::string& text, Layer& layer, int& badLine)
{
    // The layer is filled as lines are read, so after a fault it holds what came before the bad
    // line; the caller has to clear it.
    layer.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool header = false;
    // Points into the layer's map. Adding keys to a std::map does not move the others, so the
    // pointer stays good while the file is read.
    KeyData* current = nullptr;
    while (std::getline(in, line)) {
        ++number;
        // getline leaves the '\r' of a Windows line ending, which would otherwise spoil the exact
        // comparison with the header.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        std::string t = line.substr(first);
        if (!header) {
            // The first line that is not blank must be exactly this header. A file with another
            // format number is reported as faulty instead of being half understood.
            if (t.rfind(kHeaderPrefix, 0) != 0 || t != kHeader) {
                badLine = number;
                return false;
            }
            header = true;
            continue;
        }
        if (t[0] == ';' || t[0] == '#') continue;
        if (t[0] == '[') {
            size_t close = t.rfind(']');
            std::string path;
            // Refuses a heading with no ']', with nothing between the brackets, with text after
            // them, or with a path that is empty once normalised.
            if (close == std::string::npos || close < 2 || t.find_first_not_of(" \t", close + 1) != std::string::npos ||
                !NormalisePath(Utf8ToCp1251(t.substr(1, close - 1)), path) || path.empty()) {
                badLine = number;
                return false;
            }
            // A heading that occurs twice, even in another case, continues the same key under its
            // first spelling.
            KeyData& key = layer[Lower(path)];
            if (key.path.empty()) key.path = path;
            current = &key;
            continue;
        }
        if (!current) {
            badLine = number;
            return false;
        }
        size_t pos = 0;
        std::string name;
        if (t[0] == '@') {
            pos = 1;
        } else if (!ReadQuoted(t, pos, name)) {
            badLine = number;
            return false;
        }
        if (pos >= t.size() || t[pos] != '=') {
            badLine = number;
            return false;
        }
        ++pos;
        std::string rest = t.substr(pos);
        RegValue value;
        bool ok = true;
        if (rest.rfind("dword:", 0) == 0) {
            std::string hex = rest.substr(6);
            char* end = nullptr;
            unsigned long d = std::strtoul(hex.c_str(), &end, 16);
            // strtoul alone would accept signs, blanks and longer numbers, so length and digits
            // are checked as well; more than 8 digits would not fit a DWORD.
            ok = !hex.empty() && hex.size() <= 8 && end && *end == 0 &&
                 hex.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
            value.type = REG_DWORD;
            // Stored lowest byte first whatever the machine's byte order, matching GetDword and
            // Serialise: 0x12A gives 2A 01 00 00.
            for (int i = 0; i < 4; ++i) value.data += static_cast<char>((d >> (8 * i)) & 0xFF);
        } else if (rest.rfind("hex", 0) == 0) {
            size_t colon = rest.find(':');
            value.type = REG_BINARY;
            if (colon == std::string::npos) {
                ok = false;
            } else {
                if (rest[3] == '(') {
                    char* end = nullptr;
                    value.type = static_cast<DWORD>(std::strtoul(rest.c_str() + 4, &end, 10));
                    // The type number must run right up to the closing bracket, so hex(7x): is
                    // refused.
                    ok = end && *end == ')';
                }
                std::string bytes = rest.substr(colon + 1);
                std::istringstream b(bytes);
                std::string item;
                // Nothing after the colon gives no items, and so a valid value of zero bytes,
                // which is how Serialise writes an empty binary value.
                while (ok && std::getline(b, item, ',')) {
                    char* end = nullptr;
                    unsigned long v = std::strtoul(item.c_str(), &end, 16);
                    ok = !item.empty() && item.size() <= 2 && end && *end == 0;
                    value.data += static_cast<char>(v);
                }
            }
        } else {
            size_t q = 0;
            value.type = REG_SZ;
            if (rest.rfind("expand:", 0) == 0) {
                value.type = REG_EXPAND_SZ;
                q = 7;
            }
            // After the closing quote only blanks may follow; other text makes the line faulty.
            ok = ReadQuoted(rest, q, value.data) && rest.find_first_not_of(" \t", q) == std::string::npos;
        }
        if (!ok) {
            badLine = number;
            return false;
        }
        // A name given twice in one key keeps the later value, and the spelling that came with it.
        current->values[Lower(name)] = NamedValue{name, value};
    }
    return true; // an empty file (or blank lines only) is an empty store
}

// ---- The store ----------------------------------------------------------------------

struct Store {
    RegistryLocation location;
    bool located = false;
    Root hkcu{"hkcu.ini", "HKEY_CURRENT_USER", {}, {}, false, {}, false, {}, false};
    Root hklm{"hklm.ini", "HKEY_LOCAL_MACHINE", {}, {}, false, {}, false, {}, false};
    int batchDepth = 0;

    // What an open handle stands for. It keeps a path and no pointer into a layer, so reloading or
    // deleting keys leaves the handle itself usable and the key is looked up afresh on each call.
    struct OpenKey {
        Root* root;
        std::string path;
        DWORD access;
    };
    std::unordered_map<std::uintptr_t, OpenKey> handles;
    // Handles are made-up numbers, not addresses. They rise by 4 and are not handed out again
    // after closing, so a closed handle does not come to mean another key.
    std::uintptr_t next = 0x20000;
};

// Built on first use, so the registry can be read while other static objects are still being
// constructed.
Store& St()
{
    static Store store;
    return store;
}

const RegistryLocation& Location()
{
    Store& s = St();
    // The environment is consulted once, at first need; a place given through SetRegistryLocation
    // before that prevents it.
    if (!s.located) {
        s.location = DefaultRegistryLocation();
        s.located = true;
    }
    return s.location;
}

std::string TimeStamp()
{
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// The largest settings file read; a larger one is not the store's.
constexpr std::size_t kMaxSettingsFile = 16u << 20;

// Reads one file into a layer. A damaged user file is set aside; a damaged
// system file is left alone. A user file that cannot be read at all (no
// access, a folder or a pipe in its place) is never written over: the
// store keeps this session's changes in memory only. Each time the user is
// told which file and why, and the layer is empty.
void LoadFileUnguarded(Root& root, bool system)
{
    std::filesystem::path folder = system ? Location().systemFolder : Location().userFolder;
    std::filesystem::path path = folder / root.fileName;
    Layer& layer = system ? root.system : root.user;
    layer.clear();
    // Taken before reading. If another instance writes in between, the stamp is older than the
    // file and the next Refresh reads it again; a stamp taken afterwards would hide that write.
    if (!system) root.stamp = StampOf(path);
    std::string text, why;
    const FileReadResult read = ReadRegularFile(path, text, kMaxSettingsFile, &why);
    // A missing file is the normal first run: no message, an empty layer, and the file is created
    // by the first change.
    if (read == FileReadResult::Missing) return;
    std::string shown = PathToText(path);
    if (read != FileReadResult::Read) {
        Log("registry store: cannot read " + shown + ": " + why);
        if (system) {
            MessageBox("Системный файл настроек \"" + shown + "\" не читается (" + why + ") и не используется.", "",
                       MB_OK | MB_ICONWARNING);
            return;
        }
        // From here on Refresh and Persist leave the disk alone for this root, until
        // ReloadRegistry clears the flag.
        root.sessionOnly = true;
        MessageBox("Файл настроек \"" + shown + "\" не читается (" + why +
                       "); настройки взяты по умолчанию, а их изменения не будут сохранены после выхода из программы.",
                   "", MB_OK | MB_ICONWARNING);
        return;
    }
    int badLine = 0;
    if (Parse(text, layer, badLine)) return;
    // Drops the keys read before the bad line, so that a damaged file is not half used.
    layer.clear();
    if (system) {
        MessageBox("Системный файл настроек \"" + shown + "\" повреждён (строка " + std::to_string(badLine) +
                       ") и не используется.",
                   "", MB_OK | MB_ICONWARNING);
        return;
    }
    std::error_code ec;
    std::filesystem::path aside = path;
    aside += ".damaged-" + TimeStamp();
    // Looks for a free name, since rename would replace an existing file. If the plain time stamp
    // is taken, -2 is added, then -3 and so on.
    for (int i = 2; std::filesystem::exists(aside, ec); ++i) {
        aside = path;
        aside += ".damaged-" + TimeStamp() + "-" + std::to_string(i);
    }
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        // The damaged file stays where it is, for the user to look at.
        Log("registry store: cannot set aside " + shown + ": " + ec.message());
        root.sessionOnly = true;
        MessageBox("Файл настроек \"" + shown + "\" повреждён (строка " + std::to_string(badLine) +
                       "); настройки взяты по умолчанию, а их изменения не будут сохранены после выхода из программы.",
                   "", MB_OK | MB_ICONWARNING);
    } else {
        MessageBox("Файл настроек \"" + shown + "\" повреждён (строка " + std::to_string(badLine) +
                       ") и отложен как \"" + PathToText(aside) + "\"; настройки взяты по умолчанию.",
                   "", MB_OK | MB_ICONWARNING);
    }
    // After a successful rename nothing is left at this path, so the stamp says missing and the
    // next change starts a new file.
    root.stamp = StampOf(path);
}

void LoadFile(Root& root, bool system)
{
    // A caller of the registry gets an empty layer instead of an exception; for the user file,
    // changes then stay in memory so the unread file is not overwritten.
    try {
        LoadFileUnguarded(root, system);
    } catch (const std::exception& e) {
        // Nothing the store meets on reading may end the program.
        Log(std::string("registry store: ") + e.what());
        (system ? root.system : root.user).clear();
        if (!system) root.sessionOnly = true;
    }
}

Root& Loaded(Root& root)
{
    if (!root.loaded) {
        // Set before reading, because loading may show a message box. Should the code that shows
        // it read the registry, it finds the root loaded and does not start loading again.
        root.loaded = true;
        LoadFile(root, false);
        LoadFile(root, true);
    }
    return root;
}

// Before a change: take in what another instance may have written meanwhile
// (not when this session's changes live only in memory).
void Refresh(Root& root)
{
    // May replace the whole user layer, so iterators and value pointers obtained earlier are no
    // longer good. Callers refresh first and look things up afterwards.
    Loaded(root);
    if (root.sessionOnly) return;
    std::filesystem::path path = Location().userFolder / root.fileName;
    // Only the user file is compared; a changed system file is noticed after ReloadRegistry.
    if (!(StampOf(path) == root.stamp)) LoadFile(root, false);
}

// Writes the user layer; on failure puts `before` back and answers false.
// Inside a batch the write waits for the batch's end.
bool Persist(Root& root, const Layer& before)
{
    if (St().batchDepth > 0) {
        // Only the batch's first change saves its copy. Later ones keep it, so a failed write at
        // the end goes back to the state before the batch and not merely before its last change.
        if (!root.batchDirty) {
            root.batchBefore = before;
            root.batchDirty = true;
        }
        return true;
    }
    // Reported as success: the change holds in memory for this session though nothing is written.
    if (root.sessionOnly) return true;
    std::filesystem::path folder = Location().userFolder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Leaves the settings folder open to its owner alone, also when it existed before with wider
    // rights. If creating the folder or setting its rights fails, the write is still tried and its
    // own result decides.
    if (!ec) std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ec);
    std::string why;
    std::filesystem::path path = folder / root.fileName;
    // The whole layer is written each time, even for one changed value.
    if (!WriteFileAtomically(path, Serialise(root.user), &why)) {
        Log("registry store: cannot write " + PathToText(path) + ": " + why);
        // Memory goes back to what the file still holds, so that a caller told of the failure does
        // not read the refused value later.
        root.user = before;
        return false;
    }
    // Remembers our own write; without this the next Refresh would take it for another instance's
    // and read the file again.
    root.stamp = StampOf(path);
    return true;
}

// Turns a handle into its root, path and access rights. The two predefined keys need no entry in
// the table and have full access; a closed or unknown handle gives null.
Root* RootOf(HKEY key, std::string* path, DWORD* access)
{
    Store& s = St();
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) {
        if (path) path->clear();
        if (access) *access = KEY_ALL_ACCESS;
        return key == HKEY_CURRENT_USER ? &s.hkcu : &s.hklm;
    }
    auto it = s.handles.find(reinterpret_cast<std::uintptr_t>(key));
    if (it == s.handles.end()) return nullptr;
    if (path) *path = it->second.path;
    if (access) *access = it->second.access;
    return it->second.root;
}

std::string Join(const std::string& base, const std::string& sub)
{
    if (base.empty()) return sub;
    if (sub.empty()) return base;
    return base + "\\" + sub;
}

bool LayerHasKey(const Layer& layer, const std::string& lowerPath)
{
    // The root itself exists even in an empty layer.
    if (lowerPath.empty()) return true;
    auto it = layer.lower_bound(lowerPath);
    if (it == layer.end()) return false;
    if (it->first == lowerPath) return true;
    return it->first.size() > lowerPath.size() && it->first.compare(0, lowerPath.size(), lowerPath) == 0 &&
           it->first[lowerPath.size()] == '\\';
}

bool HasKey(Root& root, const std::string& path)
{
    std::string lower = Lower(path);
    return LayerHasKey(root.user, lower) || LayerHasKey(root.system, lower);
}

// Looks in the user layer first, so a user's value hides a system value of the same name. The
// pointer leads into the layer and is good only until that layer changes.
const NamedValue* FindValue(Root& root, const std::string& path, const std::string& name)
{
    std::string lowerPath = Lower(path), lowerName = Lower(name);
    for (Layer* layer : {&root.user, &root.system}) {
        auto k = layer->find(lowerPath);
        if (k == layer->end()) continue;
        auto v = k->second.values.find(lowerName);
        if (v != k->second.values.end()) return &v->second;
    }
    return nullptr;
}

// Lists the direct children of a key from both layers, each once, ordered by lower-case name.
std::vector<std::string> ListSubKeys(Root& root, const std::string& path)
{
    std::string prefix = Lower(path);
    // The separator keeps neighbours out: for "a" the prefix is "a\", which "ab\c" does not match.
    // For the root the prefix stays empty and matches each key.
    if (!prefix.empty()) prefix += '\\';
    std::map<std::string, std::string> names;
    for (Layer* layer : {&root.user, &root.system}) {
        for (auto it = layer->lower_bound(prefix); it != layer->end(); ++it) {
            // The map is sorted, so keys sharing a prefix stand together and the first one without
            // it ends the search.
            if (it->first.compare(0, prefix.size(), prefix) != 0) break;
            std::string restLower = it->first.substr(prefix.size());
            // For "A" and the stored path "A\Bee\C" the rest is "Bee\C" here and "bee\c" in lower
            // case; the child is 3 characters long, giving "Bee".
            std::string restReal = it->second.path.substr(std::min(it->second.path.size(), prefix.size()));
            size_t slash = restLower.find('\\');
            std::string childLower = restLower.substr(0, slash);
            std::string childReal = restReal.substr(0, std::min(restReal.size(), childLower.size()));
            // emplace keeps an entry already there, so several keys below one child list it once,
            // and the user layer's spelling wins.
            if (!childLower.empty()) names.emplace(childLower, childReal);
        }
    }
    std::vector<std::string> out;
    for (auto& [l, real] : names) {
        (void)l;
        out.push_back(real);
    }
    return out;
}

std::vector<const NamedValue*> ListValues(Root& root, const std::string& path)
{
    std::string lower = Lower(path);
    std::map<std::string, const NamedValue*> values;
    for (Layer* layer : {&root.user, &root.system}) {
        auto k = layer->find(lower);
        if (k == layer->end()) continue;
        // The user layer comes first and emplace does not replace, so a system value appears only
        // where the user has none of that name, as in FindValue.
        for (auto& [name, nv] : k->second.values) values.emplace(name, &nv);
    }
    std::vector<const NamedValue*> out;
    for (auto& [n, v] : values) {
        (void)n;
        out.push_back(v);
    }
    return out;
}

HKEY NewHandle(Root* root, const std::string& path, DWORD access)
{
    Store& s = St();
    HKEY h = reinterpret_cast<HKEY>(s.next);
    s.next += 4;
    s.handles[reinterpret_cast<std::uintptr_t>(h)] = Store::OpenKey{root, path, access};
    return h;
}

// Splits a full path into root and rest, taking long or short root names in either case.
// "HKCU\Software\Demo" gives the user root and "Software\Demo"; "HKCU" alone gives an empty path,
// which callers that write must refuse.
bool ParseRootPath(const std::string& full, Root*& root, std::string& path)
{
    std::string norm;
    if (!NormalisePath(full, norm)) return false;
    size_t slash = norm.find('\\');
    std::string head = Lower(norm.substr(0, slash));
    std::string rest = slash == std::string::npos ? std::string() : norm.substr(slash + 1);
    if (head == "hkey_current_user" || head == "hkcu")
        root = &St().hkcu;
    else if (head == "hkey_local_machine" || head == "hklm")
        root = &St().hklm;
    else
        return false;
    path = rest;
    return true;
}

} // namespace

RegistryLocation DefaultRegistryLocation()
{
    RegistryLocation loc;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // The XDG convention ignores a relative path here, so one falls back to the home folder just
    // as an unset variable does.
    if (xdg && *xdg == '/') {
        loc.userFolder = std::filesystem::path(xdg) / "tavik";
    } else {
        const char* home = std::getenv("HOME");
        // Without a HOME the settings go below the current folder.
        loc.userFolder = std::filesystem::path(home && *home ? home : ".") / ".config" / "tavik";
    }
    const char* sys = std::getenv("TAVIK_SYSCONFDIR");
    loc.systemFolder = (sys && *sys) ? std::filesystem::path(sys) : std::filesystem::path("/etc/tavik");
    return loc;
}

void SetRegistryLocation(const RegistryLocation& location)
{
    Store& s = St();
    s.location = location;
    s.located = true;
    // Drops what was read from the old place; the next access reads the new files.
    ReloadRegistry();
}

RegistryLocation CurrentRegistryLocation()
{
    return Location();
}

// Forgets both layers and reads nothing yet; each root is loaded again on its next use. Clearing
// sessionOnly gives an unreadable file another chance. Open handles stay in the table.
void ReloadRegistry()
{
    Store& s = St();
    for (Root* r : {&s.hkcu, &s.hklm}) {
        r->loaded = false;
        r->user.clear();
        r->system.clear();
        r->stamp = FileStamp{};
        r->sessionOnly = false;
    }
}

ScopedRegistryBatch::ScopedRegistryBatch()
{
    // Batches may nest. Only the depth is counted, and the files are written when the outermost
    // one ends.
    ++St().batchDepth;
}

ScopedRegistryBatch::~ScopedRegistryBatch()
{
    Store& s = St();
    if (--s.batchDepth > 0) return;
    for (Root* r : {&s.hkcu, &s.hklm}) {
        if (!r->batchDirty) continue;
        r->batchDirty = false;
        // Moved out before Persist runs. The depth is 0 by now, so Persist really writes, and on
        // failure it puts this copy back, undoing the whole batch for this root.
        Layer before = std::move(r->batchBefore);
        r->batchBefore.clear();
        // A destructor cannot return the result, so a failed write shows only in the log and in
        // the restored values.
        Persist(*r, before);
    }
}

ScopedTemporaryRegistry::ScopedTemporaryRegistry() : previous_(CurrentRegistryLocation())
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tavik-registry-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a buffer of its own that ends in a
    // zero.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data())) root_ = name.data();
    std::error_code ec;
    // Only the system folder is made here; Persist creates the user folder on the first change.
    std::filesystem::create_directories(root_ / "system", ec);
    SetRegistryLocation(location());
}

ScopedTemporaryRegistry::~ScopedTemporaryRegistry()
{
    // The old location comes back before the folder goes, so the store no longer points at files
    // being deleted.
    SetRegistryLocation(previous_);
    std::error_code ec;
    // With no temporary folder made, root_ is empty and nothing is removed.
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
}

RegistryLocation ScopedTemporaryRegistry::location() const
{
    return RegistryLocation{root_ / "user", root_ / "system"};
}

// ---- Plain C++ access ----------------------------------------------------------------

namespace registry {

// Answers nothing for a bad path, a missing value or one of another type; numbers are not turned
// into text. A REG_EXPAND_SZ value comes back as stored, with its variables unexpanded.
std::optional<std::string> GetString(const std::string& full, const std::string& name)
{
    Root* root;
    std::string path;
    if (!ParseRootPath(full, root, path)) return std::nullopt;
    const NamedValue* v = FindValue(Loaded(*root), path, name);
    if (!v || (v->value.type != REG_SZ && v->value.type != REG_EXPAND_SZ)) return std::nullopt;
    return v->value.data;
}

std::optional<DWORD> GetDword(const std::string& full, const std::string& name)
{
    Root* root;
    std::string path;
    if (!ParseRootPath(full, root, path)) return std::nullopt;
    const NamedValue* v = FindValue(Loaded(*root), path, name);
    // The size is checked because a value of this type can come from outside SetDword, and four
    // bytes are read below.
    if (!v || v->value.type != REG_DWORD || v->value.data.size() < 4) return std::nullopt;
    DWORD d = 0;
    for (size_t i = 0; i < 4; ++i) d |= static_cast<DWORD>(static_cast<unsigned char>(v->value.data[i])) << (8 * i);
    return d;
}

namespace {
// The one path for writing through the plain functions: check, refresh, copy the layer, change it,
// persist. False means the value was not stored.
bool SetValue(const std::string& full, const std::string& name, const RegValue& value)
{
    Root* root;
    std::string path;
    // A root holds no values of its own, because the file format has no heading for an empty path.
    if (!ParseRootPath(full, root, path) || path.empty()) return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return false;
    Refresh(*root);
    // The copy must be taken after Refresh, or a failed write would bring back a layer older than
    // the file.
    Layer before = root->user;
    // Creates the key if the user layer lacks it, also when it exists in the system layer alone;
    // the user's value then hides the system's.
    KeyData& key = root->user[Lower(path)];
    if (key.path.empty()) key.path = path;
    key.values[Lower(name)] = NamedValue{name, value};
    return Persist(*root, before);
}
} // namespace

bool SetString(const std::string& full, const std::string& name, const std::string& value)
{
    return SetValue(full, name, RegValue{REG_SZ, value});
}

bool SetDword(const std::string& full, const std::string& name, DWORD value)
{
    std::string data;
    // Lowest byte first: 300 is 0x12C and becomes 2C 01 00 00.
    for (int i = 0; i < 4; ++i) data += static_cast<char>((value >> (8 * i)) & 0xFF);
    return SetValue(full, name, RegValue{REG_DWORD, data});
}

// Removes a value from the user layer only. If the system layer has one of the same name, that one
// is seen again afterwards. False means there was nothing to remove or the write failed.
bool DeleteValue(const std::string& full, const std::string& name)
{
    Root* root;
    std::string path;
    if (!ParseRootPath(full, root, path)) return false;
    Refresh(*root);
    auto k = root->user.find(Lower(path));
    if (k == root->user.end() || !k->second.values.count(Lower(name))) return false;
    Layer before = root->user;
    // The key stays even when this was its last value, and is written as a heading with nothing
    // below it.
    k->second.values.erase(Lower(name));
    return Persist(*root, before);
}

// Removes a key together with everything beneath it, in the user layer only; whatever the system
// layer holds there remains visible.
bool DeleteKey(const std::string& full)
{
    Root* root;
    std::string path;
    if (!ParseRootPath(full, root, path) || path.empty()) return false;
    Refresh(*root);
    std::string lower = Lower(path);
    Layer before = root->user;
    bool any = false;
    for (auto it = root->user.begin(); it != root->user.end();) {
        // The backslash check keeps names that merely begin alike: deleting "soft\app" takes
        // "soft\app\window" but not "soft\app2".
        bool under = it->first == lower ||
                     (it->first.size() > lower.size() && it->first.compare(0, lower.size(), lower) == 0 && it->first[lower.size()] == '\\');
        if (under) {
            // erase returns the next element; the erased iterator itself may not be advanced.
            it = root->user.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    // When nothing matched the answer is false and the file is not written.
    return any && Persist(*root, before);
}

bool KeyExists(const std::string& full)
{
    Root* root;
    std::string path;
    if (!ParseRootPath(full, root, path)) return false;
    return HasKey(Loaded(*root), path);
}

std::vector<std::string> SubKeys(const std::string& full)
{
    Root* root;
    std::string path;
    if (!ParseRootPath(full, root, path)) return {};
    return ListSubKeys(Loaded(*root), path);
}

std::vector<std::string> ValueNames(const std::string& full)
{
    Root* root;
    std::string path;
    if (!ParseRootPath(full, root, path)) return {};
    std::vector<std::string> out;
    // Copies the names out, since the pointers from ListValues do not outlive a change to the
    // layers.
    for (const NamedValue* v : ListValues(Loaded(*root), path)) out.push_back(v->name);
    return out;
}

} // namespace registry
} // namespace win

// ---- The Windows calls ------------------------------------------------------------

using win::Root;

// Opens an existing key from either layer. The requested access is not judged here but kept with
// the handle, and RegSetValueEx and RegDeleteValue test it later.
LONG RegOpenKeyEx(HKEY key, LPCTSTR subKey, DWORD, DWORD access, HKEY* result)
{
    // Cleared first, so that on each error below the caller holds a null handle and not an old
    // one.
    if (result) *result = nullptr;
    std::string base;
    Root* root = win::RootOf(key, &base, nullptr);
    if (!root) return ERROR_INVALID_HANDLE;
    if (!result) return ERROR_INVALID_PARAMETER;
    std::string sub;
    // A null or empty subkey gives an empty path, and Join then yields the base itself, so this
    // opens a second handle to the same key.
    if (!win::NormalisePath(subKey ? subKey : "", sub)) return ERROR_INVALID_PARAMETER;
    std::string path = win::Join(base, sub);
    if (!win::HasKey(win::Loaded(*root), path)) return ERROR_FILE_NOT_FOUND;
    *result = win::NewHandle(root, path, access);
    return ERROR_SUCCESS;
}

// Opens the key if either layer has it, otherwise adds it to the user layer. `disposition` tells
// which of the two happened and is left alone on failure.
LONG RegCreateKeyEx(HKEY key, LPCTSTR subKey, DWORD, LPTSTR, DWORD, DWORD access, void*, HKEY* result,
                    DWORD* disposition)
{
    if (result) *result = nullptr;
    std::string base;
    DWORD baseAccess = 0;
    Root* root = win::RootOf(key, &base, &baseAccess);
    if (!root) return ERROR_INVALID_HANDLE;
    if (!result) return ERROR_INVALID_PARAMETER;
    std::string sub;
    if (!win::NormalisePath(subKey ? subKey : "", sub)) return ERROR_INVALID_PARAMETER;
    std::string path = win::Join(base, sub);
    // Another instance may have created the key meanwhile; refreshing first reports it as opened
    // and keeps its values.
    win::Refresh(*root);
    if (win::HasKey(*root, path)) {
        if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
    } else {
        if (path.empty()) return ERROR_INVALID_PARAMETER;
        win::Layer before = root->user;
        win::KeyData& data = root->user[win::Lower(path)];
        data.path = path;
        // The handle is made only after this succeeds, so a failed write leaves neither key nor
        // handle behind.
        if (!win::Persist(*root, before)) return ERROR_WRITE_FAULT;
        if (disposition) *disposition = REG_CREATED_NEW_KEY;
    }
    *result = win::NewHandle(root, path, access);
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key)
{
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
    // erase returns the number removed, so closing the same handle twice answers
    // ERROR_INVALID_HANDLE the second time.
    return win::St().handles.erase(reinterpret_cast<std::uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// Follows the usual two-step use: call with null data to learn the size, then again with a buffer.
// The type is given even when the buffer proves too small.
LONG RegQueryValueEx(HKEY key, LPCTSTR valueName, DWORD*, DWORD* type, BYTE* data, DWORD* size)
{
    std::string path;
    Root* root = win::RootOf(key, &path, nullptr);
    if (!root) return ERROR_INVALID_HANDLE;
    const win::NamedValue* v = win::FindValue(win::Loaded(*root), path, valueName ? valueName : "");
    if (!v) return ERROR_FILE_NOT_FOUND;
    if (type) *type = v->value.type;
    bool text = v->value.type == REG_SZ || v->value.type == REG_EXPAND_SZ;
    // Texts are stored without their closing zero, but callers expect one: "abc" needs 4 bytes,
    // while 3 bytes of binary data need 3.
    DWORD needed = static_cast<DWORD>(v->value.data.size() + (text ? 1 : 0));
    if (!data) {
        if (size) *size = needed;
        return ERROR_SUCCESS;
    }
    if (!size) return ERROR_INVALID_PARAMETER;
    // Nothing is copied into a buffer that is too small; the needed size goes back so that the
    // caller can try again.
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, v->value.data.data(), v->value.data.size());
    if (text) data[v->value.data.size()] = 0;
    *size = needed;
    return ERROR_SUCCESS;
}

// Checks handle, rights and data before touching the store, then follows the same steps as
// SetValue: refresh, copy, change, persist.
LONG RegSetValueEx(HKEY key, LPCTSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    std::string path;
    DWORD access = 0;
    Root* root = win::RootOf(key, &path, &access);
    if (!root) return ERROR_INVALID_HANDLE;
    if (!(access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    if (path.empty()) return ERROR_INVALID_PARAMETER;
    if (!data && size) return ERROR_INVALID_PARAMETER;
    win::RegValue value;
    value.type = type;
    const char* bytes = reinterpret_cast<const char*>(data);
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        // Stops at the first zero or at `size`, whichever comes first, so a text needs no closing
        // zero. The bytes "ab", 0, "c" with size 4 are stored as "ab".
        size_t n = 0;
        while (n < size && bytes[n]) ++n;
        value.data.assign(bytes, n);
    } else if (type == REG_DWORD) {
        // Fewer than four bytes would be read past their end below; bytes beyond the fourth are
        // ignored.
        if (size < 4) return ERROR_INVALID_PARAMETER;
        value.data.assign(bytes, 4);
    } else {
        value.data.assign(bytes ? bytes : "", size);
    }
    std::string name = valueName ? valueName : "";
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return ERROR_INVALID_PARAMETER;
    win::Refresh(*root);
    // An open handle does not keep its key alive. Without this check a write through an old handle
    // would quietly bring back a key deleted since, here or by another instance.
    if (!win::HasKey(*root, path)) return ERROR_KEY_DELETED;
    win::Layer before = root->user;
    // The key may exist in the system layer alone, in which case its user counterpart begins here
    // with an empty path.
    win::KeyData& k = root->user[win::Lower(path)];
    if (k.path.empty()) k.path = path;
    k.values[win::Lower(name)] = win::NamedValue{name, value};
    return win::Persist(*root, before) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

LONG RegDeleteValue(HKEY key, LPCTSTR valueName)
{
    std::string path;
    DWORD access = 0;
    Root* root = win::RootOf(key, &path, &access);
    if (!root) return ERROR_INVALID_HANDLE;
    if (!(access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    win::Refresh(*root);
    std::string name = win::Lower(valueName ? valueName : "");
    auto k = root->user.find(win::Lower(path));
    // Only the user layer can lose a value, so one that is missing there is either refused or
    // reported as not found.
    if (k == root->user.end() || !k->second.values.count(name)) {
        // A value of the system file cannot be removed.
        return win::FindValue(*root, path, name) ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
    }
    win::Layer before = root->user;
    k->second.values.erase(name);
    return win::Persist(*root, before) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

// Deletes the named subkey with all that lies below it in the user layer.
LONG RegDeleteKey(HKEY key, LPCTSTR subKey)
{
    std::string base;
    Root* root = win::RootOf(key, &base, nullptr);
    if (!root) return ERROR_INVALID_HANDLE;
    std::string sub;
    // A subkey name is required, so neither the opened key itself nor a whole root can be deleted
    // by passing an empty one.
    if (!win::NormalisePath(subKey ? subKey : "", sub) || sub.empty()) return ERROR_INVALID_PARAMETER;
    std::string path = win::Join(base, sub);
    win::Refresh(*root);
    // Existence is tested beforehand because DeleteKey answers only true or false; after this test
    // a false can be reported as a failed write.
    std::string lower = win::Lower(path);
    if (!win::LayerHasKey(root->user, lower))
        return win::LayerHasKey(root->system, lower) ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
    // DeleteKey takes a full path, so the root's short name is put back in front for ParseRootPath
    // to take off again.
    std::string title = root == &win::St().hkcu ? "HKCU\\" : "HKLM\\";
    return win::registry::DeleteKey(title + path) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

LONG RegEnumKeyEx(HKEY key, DWORD index, LPTSTR name, DWORD* nameSize, DWORD*, LPTSTR, DWORD*, void*)
{
    std::string path;
    Root* root = win::RootOf(key, &path, nullptr);
    if (!root) return ERROR_INVALID_HANDLE;
    if (!name || !nameSize) return ERROR_INVALID_PARAMETER;
    // The list is built afresh on each call and `index` counts in it, so adding or deleting
    // subkeys during an enumeration shifts the later entries. To delete while enumerating, collect
    // the names first.
    std::vector<std::string> keys = win::ListSubKeys(win::Loaded(*root), path);
    if (index >= keys.size()) return ERROR_NO_MORE_ITEMS;
    const std::string& k = keys[index];
    // Room for the closing zero is required but not counted in the answer: "Main" needs a buffer
    // of 5 and reports 4.
    if (*nameSize <= k.size()) return ERROR_MORE_DATA;
    std::memcpy(name, k.c_str(), k.size() + 1);
    *nameSize = static_cast<DWORD>(k.size());
    return ERROR_SUCCESS;
}

LONG RegEnumValue(HKEY key, DWORD index, LPTSTR name, DWORD* nameSize, DWORD*, DWORD* type, BYTE* data,
                  DWORD* dataSize)
{
    std::string path;
    Root* root = win::RootOf(key, &path, nullptr);
    if (!root) return ERROR_INVALID_HANDLE;
    if (!name || !nameSize) return ERROR_INVALID_PARAMETER;
    // Both layers are merged, so a value that the user overrides is listed once, with the user's
    // data.
    auto values = win::ListValues(win::Loaded(*root), path);
    if (index >= values.size()) return ERROR_NO_MORE_ITEMS;
    const win::NamedValue* v = values[index];
    if (*nameSize <= v->name.size()) return ERROR_MORE_DATA;
    std::memcpy(name, v->name.c_str(), v->name.size() + 1);
    *nameSize = static_cast<DWORD>(v->name.size());
    if (type) *type = v->value.type;
    // Data is copied only when dataSize is given; with dataSize and no buffer the needed size
    // alone is returned.
    if (dataSize) {
        bool text = v->value.type == REG_SZ || v->value.type == REG_EXPAND_SZ;
        DWORD needed = static_cast<DWORD>(v->value.data.size() + (text ? 1 : 0));
        if (data) {
            // The name, its length and the type have been filled in by now, so after
            // ERROR_MORE_DATA the caller must set nameSize again before retrying.
            if (*dataSize < needed) {
                *dataSize = needed;
                return ERROR_MORE_DATA;
            }
            std::memcpy(data, v->value.data.data(), v->value.data.size());
            if (text) data[v->value.data.size()] = 0;
        }
        *dataSize = needed;
    }
    return ERROR_SUCCESS;
}

// Gives counts and greatest lengths over both layers, so that a caller can size its buffers once
// for a whole enumeration.
LONG RegQueryInfoKey(HKEY key, LPTSTR, DWORD*, DWORD*, DWORD* subKeys, DWORD* maxSubKeyLen, DWORD*, DWORD* values,
                     DWORD* maxValueNameLen, DWORD* maxValueLen, void*, void*)
{
    std::string path;
    Root* root = win::RootOf(key, &path, nullptr);
    if (!root) return ERROR_INVALID_HANDLE;
    win::Loaded(*root);
    std::vector<std::string> keys = win::ListSubKeys(*root, path);
    auto vals = win::ListValues(*root, path);
    if (subKeys) *subKeys = static_cast<DWORD>(keys.size());
    if (maxSubKeyLen) {
        size_t m = 0;
        // Counted without the closing zero, so a caller must add 1 before passing a buffer to
        // RegEnumKeyEx.
        for (auto& k : keys) m = std::max(m, k.size());
        *maxSubKeyLen = static_cast<DWORD>(m);
    }
    if (values) *values = static_cast<DWORD>(vals.size());
    if (maxValueNameLen || maxValueLen) {
        size_t mn = 0, mv = 0;
        for (auto* v : vals) {
            mn = std::max(mn, v->name.size());
            // One byte is added whatever the type, for the closing zero of a text. For binary data
            // this is one more than needed, so the result is an upper bound.
            mv = std::max(mv, v->value.data.size() + 1);
        }
        if (maxValueNameLen) *maxValueNameLen = static_cast<DWORD>(mn);
        if (maxValueLen) *maxValueLen = static_cast<DWORD>(mv);
    }
    return ERROR_SUCCESS;
}
