// Both sides of the JNI bridge read from their sources, so a name or a signature that differs
// between Java and C++ is found here rather than as an UnsatisfiedLinkError or a call that does
// nothing on a device: every native method of the Java sources is registered by the library with
// the same signature (and every registration has its Java declaration), and every host method
// the game calls is a public static method of the host activity with the signature the game
// looks up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
const fs::path kSource = QUORVEX_SOURCE_DIR;

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The JNI descriptor of a Java type as written in a declaration ("String", "int[]").
std::string descriptor(std::string type) {
    std::string prefix;
    while (type.size() > 2 && type.compare(type.size() - 2, 2, "[]") == 0) {
        prefix += "[";
        type.resize(type.size() - 2);
    }
    static const std::map<std::string, std::string> kinds = {
        {"void", "V"}, {"boolean", "Z"}, {"byte", "B"},  {"char", "C"},   {"short", "S"},
        {"int", "I"},  {"long", "J"},    {"float", "F"}, {"double", "D"}, {"String", "Ljava/lang/String;"},
    };
    auto k = kinds.find(type);
    return prefix + (k != kinds.end() ? k->second : "L?" + type + ";");
}

// "(int uid, final String data)" and "void" as "(ILjava/lang/String;)V".
std::string signature(const std::string& params, const std::string& result) {
    std::string sig = "(";
    std::stringstream ss(params);
    for (std::string p; std::getline(ss, p, ',');) {
        p = std::regex_replace(p, std::regex("\\bfinal\\b"), "");
        std::smatch m;
        if (std::regex_search(p, m, std::regex("([\\w.]+(?:\\[\\])*)\\s+\\w+\\s*$"))) sig += descriptor(m[1]);
    }
    return sig + ")" + descriptor(result);
}

struct JavaMethod {
    std::string cls;  // "com/core/JniCall"
    std::string signature;
};

// name -> methods matching `modifiers` in the Java files under `root`.
std::multimap<std::string, JavaMethod> javaMethods(const fs::path& root, const std::string& modifiers) {
    std::multimap<std::string, JavaMethod> out;
    const std::regex pkg("package\\s+([\\w.]+)\\s*;");
    const std::regex method(modifiers + "\\s+([\\w.]+(?:\\[\\])*)\\s+(\\w+)\\s*\\(([^)]*)\\)");
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.path().extension() != ".java") continue;
        const std::string text = slurp(e.path());
        std::smatch m;
        std::string cls = e.path().stem().string();
        if (std::regex_search(text, m, pkg))
            cls = std::regex_replace(m[1].str(), std::regex("\\."), "/") + "/" + cls;
        for (std::sregex_iterator it(text.begin(), text.end(), method), end; it != end; ++it)
            out.insert({(*it)[2], JavaMethod{cls, signature((*it)[3], (*it)[1])}});
    }
    return out;
}

// {"name", "signature"} pairs of a C++ table, in the order written.
std::vector<std::pair<std::string, std::string>> cppTable(const std::string& text, const std::regex& row) {
    std::vector<std::pair<std::string, std::string>> out;
    for (std::sregex_iterator it(text.begin(), text.end(), row), end; it != end; ++it)
        out.emplace_back((*it)[1], (*it)[2]);
    return out;
}

std::vector<std::pair<std::string, std::string>> registeredNatives() {
    return cppTable(
        slurp(kSource / "host/android/JniEntry.cpp"),
        std::regex("const_cast<char\\*>\\(\"(\\w+)\"\\),\\s*const_cast<char\\*>\\(\"([^\"]+)\"\\)"));
}

std::vector<std::pair<std::string, std::string>> hostCallTable() {
    const std::string text = slurp(kSource / "host/android/JniHostActivity.cpp");
    const size_t from = text.find("kMethods[");
    return cppTable(text.substr(from == std::string::npos ? 0 : from),
                    std::regex("\\{\"(\\w+)\",\\s*\"(\\([^\"]*\\)[^\"]+)\"\\}"));
}

TEST(JniSignatures, TheParserReadsJavaDeclarations) {
    EXPECT_EQ(signature("int uid, final String data", "void"), "(ILjava/lang/String;)V");
    EXPECT_EQ(signature("", "boolean"), "()Z");
    EXPECT_EQ(signature("int a, int b, int c", "void"), "(III)V");
    EXPECT_EQ(signature("byte[] body, long[][] t", "String[]"), "([B[[J)[Ljava/lang/String;");
}

TEST(JniSignatures, EveryNativeMethodIsRegisteredWithItsSignature) {
    const auto registered = registeredNatives();
    ASSERT_FALSE(registered.empty()) << "no registration table found in JniEntry.cpp";
    const std::string nativeClass = "com/core/JniCall";
    ASSERT_NE(slurp(kSource / "host/android/JniEntry.cpp").find("\"" + nativeClass + "\""),
              std::string::npos);
    std::map<std::string, std::string> table(registered.begin(), registered.end());
    // The shipped sources (the bridge's tests load the same callbacks' class).
    const fs::path root = kSource / "android/app/src/main/java";
    const auto natives = javaMethods(root, "static\\s+native");
    ASSERT_FALSE(natives.empty()) << root;
    std::set<std::string> declared;
    for (const auto& [name, m] : natives) {
        EXPECT_EQ(m.cls, nativeClass)
            << name << " is declared native outside the class the library registers";
        auto r = table.find(name);
        if (r == table.end()) {
            ADD_FAILURE() << "native " << name << m.signature << " is not registered";
            continue;
        }
        EXPECT_EQ(m.signature, r->second) << "native " << name;
        declared.insert(name);
    }
    // A registration without its Java declaration fails on the device (logged, the call lost).
    for (const auto& [name, sig] : registered)
        EXPECT_TRUE(declared.count(name)) << "registered " << name << sig << " is not declared in Java";
}

// What the game asks of the host, as the game's own interface and the other features give it.
TEST(JniSignatures, EveryHostCallIsAStaticMethodOfTheActivityWithItsSignature) {
    const std::set<std::pair<std::string, std::string>> expected = {
        {"startLogin", "()V"},
        {"androidToast", "(Ljava/lang/String;)V"},
        {"showSetting", "()V"},
        {"enterMap", "()V"},
        {"showBanner", "()V"},
        {"hasBanner", "()Z"},
        {"getBaseUrl", "()Ljava/lang/String;"},
        {"uploadDataPointThree", "(III)V"},
        {"hasTouchScreen", "()Z"},
        {"getLanguage", "()Ljava/lang/String;"},
    };
    const auto table = hostCallTable();
    using Rows = std::set<std::pair<std::string, std::string>>;
    EXPECT_EQ(Rows(table.begin(), table.end()), expected)
        << "the JNI activity looks up other methods than the game's calls";
    const std::string hostClass = "com/nuv/tavk/tavk";
    for (const fs::path& root :
         {kSource / "android/app/src/main/java", kSource / "tests/host_android/java"}) {
        const auto statics = javaMethods(root, "public\\s+static");
        for (const auto& [name, sig] : expected) {
            bool found = false;
            auto [from, to] = statics.equal_range(name);
            for (auto it = from; it != to; ++it)
                found = found || (it->second.cls == hostClass && it->second.signature == sig);
            EXPECT_TRUE(found) << root << ": " << hostClass << " has no public static " << name << sig;
        }
    }
}

// Every operation of the game's host interface has its row in the JNI activity's table.
TEST(JniSignatures, EveryOperationOfTheGamesHostInterfaceReachesJava) {
    fs::path header;
    for (const auto& e : fs::recursive_directory_iterator(kSource / "game"))
        if (e.path().filename() == "HostBridge.h") header = e.path();
    ASSERT_FALSE(header.empty()) << "no HostBridge.h under game/";
    const std::string text = slurp(header);
    std::set<std::string> inTable;
    for (const auto& row : hostCallTable()) inTable.insert(row.first);
    const std::regex op("virtual\\s+[\\w:<>]+\\s+(\\w+)\\s*\\(");
    int ops = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), op), end; it != end; ++it, ++ops)
        EXPECT_TRUE(inTable.count((*it)[1]))
            << "the game calls " << (*it)[1] << " but the JNI activity never looks it up";
    EXPECT_GE(ops, 9) << "the interface was not read";
}

}  // namespace
