// `afus prefs`: look at and edit the preferences file from a shell.
//
// The command only ever changes the file through a normal flush, and a file it
// cannot read is reported and left exactly as it is (the game moves such files
// aside; a tool someone runs to look at a problem should not).
#include <unistd.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <ostream>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/prefs_local.h"

namespace afus {
namespace {

constexpr const char* kUsage =
    "usage: afus prefs [--prefs PATH] list | get KEY | set KEY int|float|string VALUE | delete KEY";

// Returns the exit status as well as printing, so a caller can stop with a single return. Every
// use comes before the store is opened, so a mistyped command never reaches the file.
int usage_error(std::ostream& err, const std::string& message) {
    err << "afus prefs: " << message << "\n" << kUsage << "\n";
    return 2;
}

bool parse_int(std::string_view text, int& value) {
    // from_chars accepts a leading minus but not a plus, so one plus is dropped first: "+5" reads
    // as 5, and a lone "+" becomes empty and is refused.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer must reach the end of the text, otherwise "12abc" would pass as 12. A number
    // too big for int, such as 2147483648, fails through res.ec.
    return !text.empty() && res.ec == std::errc() && res.ptr == text.data() + text.size();
}

bool parse_float(std::string_view text, float& value) {
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    auto res = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The isfinite test is needed because from_chars reads "inf" and "nan" without an error;
    // "1e39" is already refused as out of range.
    return !text.empty() && res.ec == std::errc() && res.ptr == text.data() + text.size() && std::isfinite(value);
}

}  // namespace

// Expects args to start after the program and subcommand names, since the first plain word is
// taken as the command. Returns 0 on success, 1 when get or delete finds no such key, and 2 for
// bad usage or a file that cannot be located, opened or saved.
int run_prefs_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string path;
    bool path_given = false;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--prefs" || a.rfind("--prefs=", 0) == 0) {
            if (a == "--prefs") {
                if (i + 1 >= args.size()) return usage_error(err, "--prefs needs a path");
                // Steps past the path so the loop does not read it as an option or a word. If
                // --prefs is repeated, the last one wins.
                path = args[++i];
            } else {
                // 8 is the length of "--prefs=", so "--prefs=/tmp/p" gives "/tmp/p".
                path = a.substr(8);
            }
            if (path.empty()) return usage_error(err, "--prefs needs a path");
            path_given = true;
        } else if (a == "--help" || a == "-h") {
            out << kUsage << "\n";
            return 0;
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            // Only a double dash marks an unknown option. A single dash falls through as a word,
            // which lets "set KEY int -5" work.
            return usage_error(err, "unknown option \"" + a + "\"");
        } else {
            words.push_back(a);
        }
    }
    if (words.empty()) return usage_error(err, "missing command");

    const std::string& command = words[0];
    // The counts include the command word itself: "set volume float 0.75" is 4 words. 0 stands for
    // an unknown command.
    std::size_t wanted = command == "list" ? 1 : command == "get" || command == "delete" ? 2 : command == "set" ? 4 : 0;
    if (wanted == 0) return usage_error(err, "unknown command \"" + command + "\"");
    if (words.size() != wanted)
        return usage_error(err, "\"" + command + "\" takes " +
                                    (wanted == 1 ? std::string("no arguments")
                                     : wanted == 2 ? std::string("one key")
                                                   : std::string("a key, a type and a value")) +
                                    ", got " + std::to_string(words.size() - 1));

    // Check what will be written before touching the file.
    PrefsType type = PrefsType::Int;
    int int_value = 0;
    float float_value = 0.f;
    // words[1] exists here because the count check above guarantees a key for every command but
    // list.
    if (command != "list" && !prefs_detail::is_valid_utf8(words[1]))
        return usage_error(err, "the key is not valid UTF-8");
    if (command == "set") {
        const std::string& type_word = words[2];
        const std::string& text = words[3];
        if (type_word == "int") {
            type = PrefsType::Int;
            if (!parse_int(text, int_value))
                return usage_error(err, "bad int value \"" + text + "\" for \"" + words[1] +
                                            "\": expected a whole number from -2147483648 to 2147483647");
        } else if (type_word == "float") {
            type = PrefsType::Float;
            if (!parse_float(text, float_value))
                return usage_error(err, "bad float value \"" + text + "\" for \"" + words[1] +
                                            "\": expected a finite number within the float range, such as 0.75");
        } else if (type_word == "string") {
            type = PrefsType::String;
            if (!prefs_detail::is_valid_utf8(text)) return usage_error(err, "the string value is not valid UTF-8");
        } else {
            return usage_error(err, "unknown type \"" + type_word + "\": expected int, float or string");
        }
    }

    if (!path_given) path = default_prefs_path();
    if (path.empty()) {
        err << "afus prefs: no preferences file known: set $AFUS_PREFS or $HOME, or pass --prefs PATH\n";
        return 2;
    }

    // The store reports through last_error(); keep its log lines off the
    // terminal so each problem is printed once.
    LogCapture quiet;
    // Declared after the log capture, so it is destroyed first and its destructor still runs with
    // the capture in place.
    PrefsStore store;
    if (!store.open(path, BrokenPrefsFile::LeaveInPlace)) {
        err << "afus prefs: " << store.last_error() << " (the file was left as it is)\n";
        return 2;
    }

    // An empty list is not an error: the note goes to err and the status stays 0. Like get, list
    // returns before the flush.
    if (command == "list") {
        // Said on the error stream so the listing itself stays machine-readable.
        if (store.keys().empty())
            err << "afus prefs: no saved preferences in " << path
                << (::access(path.c_str(), F_OK) == 0 ? "" : " (the file does not exist yet)") << "\n";
        for (const PrefsEntry& e : store.entries())
            out << e.key << '\t' << prefs_type_name(e.type) << '\t' << format_prefs_value(e) << '\n';
        return 0;
    }
    const std::string& key = words[1];
    if (command == "get" || command == "delete") {
        // Delete looks the key up first too, so a missing key ends with status 1 and no flush
        // instead of passing as a successful delete.
        std::optional<PrefsEntry> entry = store.find_entry(key);
        if (!entry) {
            err << "afus prefs: no key \"" << key << "\" in " << path << "\n";
            return 1;
        }
        if (command == "get") {
            out << format_prefs_value(*entry) << '\n';
            return 0;
        }
        store.delete_key(key);
    } else {
        // Only set gets here, and type was chosen together with the parsed value, so each case
        // reads the variable that was filled in.
        switch (type) {
            case PrefsType::Int: store.set_int(key, int_value); break;
            case PrefsType::Float: store.set_float(key, float_value); break;
            case PrefsType::String: store.set_string(key, words[3]); break;
        }
    }
    // Only set and delete get this far. The change counts as done once the flush succeeds, so a
    // failure here must not return 0.
    if (!store.flush()) {
        err << "afus prefs: " << store.last_error() << "\n";
        return 2;
    }
    return 0;
}

}  // namespace afus
