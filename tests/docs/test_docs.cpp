// test_docs.cpp -- every file path and every `name()` that README.md and
// docs/*.md write in backquotes, and every relative link, names something in
// the tree, so a renamed file or function shows up here rather than in a
// reader's hands. A failure says which doc and which name.
//
// What is read as what (code blocks between ``` lines are commands and
// pictures, and are not read):
//   `name()`, `Type::name()`  a function: its name must be a word of the
//                             tree's code (src/, raylib-sdl/, tests/, web/ ...)
//   `dir/file`, `dir/`        a path from the repository root, or from src/
//                             in the docs that say so (kReadFromSrc); a glob
//                             (`web/asyncify-*.json`) must match a file
//   `file.cpp`                a bare source file name: some file of the tree
//   [text](path)              a link, from the doc's own folder
// Excepted, as not the tree's: install and home paths (/..., ~/..., $VAR/...,
// and kInstallFolders: an install's bin/, a zip's vexmora/), build outputs (build/..., dist/..., kOutsideTheTree), placeholders (a name
// with Foo, foo, <...>, ... or NNN in it) and URLs.
#include <gtest/gtest.h>
#include <testkit.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = testkit::SourcePath("");

// Docs whose short paths (`states/GameState.h`) are the game's, under src/.
const std::set<std::string> kReadFromSrc = {"docs/architecture.md"};

// Folders of an install or of a zip, which the docs name from their prefix.
const std::set<std::string> kInstallFolders = {"bin", "games", "logs", "vexmora"};

// Files the docs name that the build writes or Debian installs.
const std::set<std::string> kOutsideTheTree = {"compile_commands.json", "vexmora.js", "vexmora-parts.json", "stb_vorbis.c",
                                               "stb_vorbis.h"};

const std::regex kSourceName(R"([\w.+-]+\.(cpp|h|c|js|json|sh|cmake|py|html|in|md|supp))");
const std::regex kFunction(R"((?:[A-Za-z_]\w*::)*([A-Za-z_]\w*)\(\))");

std::string ReadAll(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Skipped(const fs::path &rel) {
    const std::string first = rel.begin()->string();
    return first == ".git" || first == "build" || first == "dist" || rel.string().find("node_modules") != std::string::npos;
}

// The tree as the checks see it: every file (relative path), every file name,
// every word of its code.
struct Tree {
    fs::path root;
    std::vector<std::string> files;
    std::set<std::string> names;
    std::set<std::string> words;

    explicit Tree(const fs::path &rootDir) : root(rootDir) {
        const std::regex code(R"(.*\.(cpp|h|c|js|json|sh|cmake|py|html|in)|CMakeLists\.txt)");
        for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
            const fs::path rel = fs::relative(it->path(), root);
            if (Skipped(rel)) {
                if (it->is_directory()) it.disable_recursion_pending();
                continue;
            }
            if (it->is_directory()) continue;
            files.push_back(rel.generic_string());
            const std::string name = rel.filename().string();
            names.insert(name);
            // This test's own file is not read: its wrong names are planted.
            if (!std::regex_match(name, code) || rel.parent_path() == "tests/docs") continue;
            AddWords(ReadAll(it->path()));
        }
    }

    void AddWords(const std::string &text) {
        auto wordChar = [](char c) { return std::isalnum((unsigned char)c) || c == '_'; };
        for (size_t i = 0; i < text.size();) {
            if (!wordChar(text[i])) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < text.size() && wordChar(text[end])) ++end;
            words.insert(text.substr(i, end - i));
            i = end;
        }
    }

    bool Exists(const std::string &rel) const { return fs::exists(root / rel); }

    bool Matches(const std::string &glob) const {
        std::string pattern;
        for (size_t i = 0; i < glob.size(); ++i) {
            if (glob.compare(i, 3, "**/") == 0) {
                pattern += "(.*/)?";
                i += 2;
            } else if (glob[i] == '*') {
                pattern += "[^/]*";
            } else if (std::string(".+()[]{}^$|\\?").find(glob[i]) != std::string::npos) {
                pattern += std::string("\\") + glob[i];
            } else {
                pattern += glob[i];
            }
        }
        const std::regex re(pattern);
        for (const std::string &f : files)
            if (std::regex_match(f, re)) return true;
        return false;
    }
};

bool Placeholder(const std::string &text) {
    return std::regex_search(text, std::regex(R"(Foo|foo|<|\.\.\.|NNN)"));
}

// "" when `path` (a backquoted name with a '/') names something of the tree
// or is excepted; otherwise what is wrong.
std::string CheckPath(const Tree &tree, const std::string &path, bool fromSrc) {
    if (path.find("://") != std::string::npos || Placeholder(path)) return "";
    if (path[0] == '/' || path[0] == '~' || path[0] == '$' || path.find('=') != std::string::npos) return "";
    const std::string trimmed = path.back() == '/' ? path.substr(0, path.size() - 1) : path;
    const std::string first = trimmed.substr(0, trimmed.find('/'));
    if (first == "build" || first == "dist" || kInstallFolders.count(first)) return "";
    const bool glob = trimmed.find('*') != std::string::npos;
    for (const std::string &base : {std::string(), std::string("src/")}) {
        if (!base.empty() && !fromSrc) continue;
        if (glob ? tree.Matches(base + trimmed) : tree.Exists(base + trimmed)) return "";
    }
    return glob ? "matches no file" : "names no file";
}

std::string WithoutCodeBlocks(const std::string &text) {
    std::istringstream in(text);
    std::string line, out;
    bool inBlock = false;
    while (std::getline(in, line)) {
        if (line.compare(0, 3, "```") == 0) {
            inBlock = !inBlock;
            continue;
        }
        if (!inBlock) out += line + "\n";
    }
    return out;
}

// Every problem of one doc, as "<doc>: `<name>` <what is wrong>".
std::vector<std::string> DocProblems(const Tree &tree, const std::string &doc, std::string text) {
    text = WithoutCodeBlocks(text);
    std::vector<std::string> problems;
    auto report = [&](const std::string &name, const std::string &what) {
        if (!what.empty()) problems.push_back(doc + ": `" + name + "` " + what);
    };
    const bool fromSrc = kReadFromSrc.count(doc) > 0;
    const std::regex span("`([^`\n]+)`");
    for (auto m = std::sregex_iterator(text.begin(), text.end(), span); m != std::sregex_iterator(); ++m) {
        const std::string name = (*m)[1];
        std::smatch call;
        if (std::regex_match(name, call, kFunction)) {
            report(name, tree.words.count(call[1]) ? "" : "is no function of the tree");
        } else if (name.find(' ') != std::string::npos || name[0] == '.') {
            continue;  // a command, a sentence, an extension
        } else if (name.find('/') != std::string::npos) {
            report(name, CheckPath(tree, name, fromSrc));
        } else if (std::regex_match(name, kSourceName) && !Placeholder(name) && !kOutsideTheTree.count(name)) {
            report(name, tree.names.count(name) ? "" : "is no file of the tree");
        }
    }
    const std::regex link(R"re(\]\(([^)\s#]+)[^)]*\)|<img [^>]*src="([^"]+)")re");
    const fs::path folder = fs::path(doc).parent_path();
    for (auto m = std::sregex_iterator(text.begin(), text.end(), link); m != std::sregex_iterator(); ++m) {
        const std::string target = (*m)[1].matched ? (*m)[1].str() : (*m)[2].str();
        if (target.find("://") != std::string::npos) continue;
        const std::string rel = (folder / target).lexically_normal().generic_string();
        report(target, tree.Exists(rel) ? "" : "links to no file");
    }
    return problems;
}

const Tree &TheTree() {
    static const Tree tree(kRoot);
    return tree;
}

std::vector<std::string> Docs() {
    std::vector<std::string> docs = {"README.md"};
    std::vector<std::string> more;
    for (const auto &entry : fs::directory_iterator(kRoot / "docs"))
        if (entry.path().extension() == ".md") more.push_back("docs/" + entry.path().filename().string());
    std::sort(more.begin(), more.end());
    docs.insert(docs.end(), more.begin(), more.end());
    return docs;
}

std::string Lines(const std::vector<std::string> &lines) {
    std::string out;
    for (const std::string &l : lines) out += "  " + l + "\n";
    return out;
}

TEST(Docs, EveryPathAndFunctionTheyNameIsInTheTree) {
    const std::vector<std::string> docs = Docs();
    ASSERT_GE(docs.size(), 5u) << "README.md and docs/*.md";
    std::vector<std::string> problems;
    for (const std::string &doc : docs) {
        const std::string text = ReadAll(kRoot / doc);
        ASSERT_FALSE(text.empty()) << doc;
        for (const std::string &p : DocProblems(TheTree(), doc, text)) problems.push_back(p);
    }
    EXPECT_TRUE(problems.empty()) << "names the tree lacks (mend the doc or the name):\n" << Lines(problems);
}

// The rule itself, on a doc of our own: what is checked, what is excepted.
TEST(Docs, TheRuleFindsWrongNamesAndExceptsWhatIsNotTheTrees) {
    struct Case {
        const char *text;
        bool wrong;
    } cases[] = {
        {"`src/app/Storage.h`", false},
        {"`src/app/Storag.h`", true},
        {"`app/Storage.h`", false},  // read from src/ in this doc
        {"`app/Storag.h`", true},
        {"`raylib-sdl/src/`", false},
        {"`web/asyncify-*.json`", false},
        {"`web/asyncify-*.yaml`", true},
        {"`src/**/*.cpp`", false},
        {"`Storage.h`", false},
        {"`Storag.h`", true},
        {"`FlushStorage()`", false},
        {"`GUI::ButtonCenter()`", false},
        {"`FlushStorag()`", true},
        {"[testing](testing.md)", false},
        {"[testing](testng.md)", true},
        {"`src/actors/Foo.h`", false},               // placeholder
        {"`tests/<area>/test_*.cpp`", false},        // placeholder
        {"`build/release/e2e-shots/`", false},       // build output
        {"`dist/vexmora-web/`", false},              // build output
        {"`compile_commands.json`", false},          // build output
        {"`~/.local/share/vexmora`", false},         // home path
        {"`/usr/share/vexmora/data/`", false},       // install path
        {"`bin/vexmora`", false},                    // an install's layout
        {"`platform/web.cpp`", true},                // neither from the root nor from src/
        {"`userdata.kdat`", false},                  // a file the game writes
        {"```\n`src/app/Storag.h`\n```", false},     // code block
        {"`cmake --preset release`", false},         // a command
        {"https://example.org/x.md", false},
    };
    for (const Case &c : cases) {
        const std::vector<std::string> problems = DocProblems(TheTree(), "docs/architecture.md", c.text);
        EXPECT_EQ(!problems.empty(), c.wrong) << c.text << "\n" << Lines(problems);
        if (c.wrong && !problems.empty()) {
            EXPECT_EQ(problems[0].rfind("docs/architecture.md: `", 0), 0u) << "says the doc and the name";
        }
    }
}

}  // namespace
