/*
 * Turns lines of JSON text into calls on a ControlTarget and the outcome back into one line of
 * JSON. serve() cuts the input into lines and hands each to handle(), which parses it and checks
 * its members and values before it touches the target. A failed check throws Refusal, which
 * handle() turns into an error answer, so one bad command does not end the session. A quit command
 * sets a flag that serve() tests before reading the next character.
 */
#include "common/ControlChannel.h"

#include <cmath>
#include <initializer_list>

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Key codes are small non-negative integers; anything else is a client's mistake.
constexpr long long kMaxKeyCode = 65535;
// Design coordinates are 800 x 480; a touch far outside is refused as a typo, not clamped.
constexpr double kMaxCoordinate = 100000.0;

// Thrown by the member checks and caught in handle(), where the text becomes the "error" member.
struct Refusal {
    std::string why;
};

// Refusing unknown members catches misspelt optional ones: {"cmd":"step","frame":10} would
// otherwise run one frame and report success.
bool onlyMembers(const json& cmd, std::initializer_list<const char*> allowed, std::string& unknown) {
    for (auto it = cmd.begin(); it != cmd.end(); ++it) {
        bool ok = it.key() == "cmd" || it.key() == "id";
        for (const char* a : allowed) ok = ok || it.key() == a;
        if (!ok) {
            unknown = it.key();
            return false;
        }
    }
    return true;
}

// Both bounds are inclusive, and hi must not be negative because it is cast to unsigned below. A
// number written as 5.0 is parsed as floating point and refused.
long long integerMember(const json& cmd, const char* name, long long lo, long long hi) {
    auto it = cmd.find(name);
    if (it == cmd.end()) throw Refusal{std::string("missing \"") + name + "\""};
    if (!it->is_number_integer()) throw Refusal{std::string("\"") + name + "\" must be an integer"};
    // Unsigned values above the signed range compare as huge, so read them apart.
    if (it->is_number_unsigned() && it->get<unsigned long long>() > (unsigned long long)hi)
        throw Refusal{std::string("\"") + name + "\" is out of range"};
    // Unsigned values above hi are gone by now, so the conversion cannot wrap;
    // 18446744073709551615 would otherwise arrive as -1.
    const long long v = it->get<long long>();
    if (v < lo || v > hi) throw Refusal{std::string("\"") + name + "\" is out of range"};
    return v;
}

float coordinateMember(const json& cmd, const char* name) {
    auto it = cmd.find(name);
    if (it == cmd.end()) throw Refusal{std::string("missing \"") + name + "\""};
    if (!it->is_number()) throw Refusal{std::string("\"") + name + "\" must be a number"};
    const double v = it->get<double>();
    // The range is tested on the double, before narrowing to float; whole numbers and fractions
    // both pass, from -100000 to 100000.
    if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate)
        throw Refusal{std::string("\"") + name + "\" is out of range"};
    return (float)v;
}

// The id goes back unchanged so that a client can match answers to commands. contains() must come
// first, because operator[] on a const object requires the key to exist.
ordered_json answer(const json& cmd, bool ok) {
    ordered_json a;
    a["ok"] = ok;
    if (cmd.is_object() && cmd.contains("id")) a["id"] = cmd["id"];
    return a;
}

std::string line(const ordered_json& a) {
    // Texts of the game are UTF-8 content; a broken byte must not abort the answer.
    return a.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Starts a fresh answer, so nothing a half-finished command had already put into its own answer
// leaks into the refusal.
std::string refuse(const json& cmd, const std::string& why) {
    ordered_json a = answer(cmd, false);
    a["error"] = why;
    return line(a);
}

}  // namespace

std::string ControlChannel::handle(const std::string& text) {
    // With exceptions switched off, a syntax error yields a discarded value instead of a throw;
    // this line stands outside the try block.
    const json cmd = json::parse(text, nullptr, false);
    if (cmd.is_discarded()) return refuse(json(), "not a JSON object");
    if (!cmd.is_object()) return refuse(json(), "not a JSON object");
    // Passing json() instead of cmd keeps the unsuitable id out of the answer.
    if (cmd.contains("id") && (cmd["id"].is_object() || cmd["id"].is_array()))
        return refuse(json(), "\"id\" must be a number or a text");
    auto c = cmd.find("cmd");
    if (c == cmd.end() || !c->is_string()) return refuse(cmd, "missing \"cmd\"");
    const std::string name = c->get<std::string>();

    try {
        std::string unknown;
        auto check = [&](std::initializer_list<const char*> allowed) {
            if (!onlyMembers(cmd, allowed, unknown)) throw Refusal{"unknown member \"" + unknown + "\""};
        };
        ordered_json a = answer(cmd, true);
        if (name == "step") {
            check({"frames"});
            // Without "frames" one frame runs; 0 runs none and just reports the current frame
            // number.
            const long long n = cmd.contains("frames") ? integerMember(cmd, "frames", 0, kMaxStep) : 1;
            bool ended = false;
            // A false return means that no frame ran. If the game ends during frame 12, a step of
            // 5 from frame 10 runs 11 and 12, and the third call stops the loop: the answer has
            // frame 12 and "ended".
            for (long long i = 0; i < n && !ended; ++i) ended = !target_.runFrame();
            a["frame"] = target_.frame();
            if (ended) a["ended"] = true;
            return line(a);
        }
        if (name == "key-down" || name == "key-up") {
            check({"code"});
            qv::InputEvent e{};
            e.kind = name == "key-down" ? qv::InputEvent::Kind::KeyDown : qv::InputEvent::Kind::KeyUp;
            e.keyCode = (int)integerMember(cmd, "code", 0, kMaxKeyCode);
            target_.queue(e);
            // This is the last frame already run; the event belongs to the one after it.
            a["frame"] = target_.frame();
            return line(a);
        }
        if (name == "touch-begin" || name == "touch-move" || name == "touch-end") {
            check({"x", "y"});
            qv::InputEvent e{};
            e.kind = name == "touch-begin"  ? qv::InputEvent::Kind::TouchBegin
                     : name == "touch-move" ? qv::InputEvent::Kind::TouchMove
                                            : qv::InputEvent::Kind::TouchEnd;
            // Read both before queueing, so a bad y leaves nothing behind.
            const float x = coordinateMember(cmd, "x");
            const float y = coordinateMember(cmd, "y");
            e.location = qv::Vec2(x, y);
            target_.queue(e);
            a["frame"] = target_.frame();
            return line(a);
        }
        if (name == "dump") {
            check({});
            a["frame"] = target_.frame();
            a["state"] = target_.state();
            return line(a);
        }
        if (name == "quit") {
            check({});
            // Set after the member check, so a quit with a stray member is refused and the session
            // goes on.
            quit_ = true;
            a["frame"] = target_.frame();
            return line(a);
        }
        return refuse(cmd, "unknown command \"" + name + "\"");
    } catch (const Refusal& r) {
        return refuse(cmd, r.why);
    } catch (const json::exception& e) {
        return refuse(cmd, e.what());
    }
}

void ControlChannel::serve(std::FILE* in, std::FILE* out) {
    std::string buf;
    bool tooLong = false;
    int ch;
    while (!quit_ && (ch = std::fgetc(in)) != EOF) {
        if (ch != '\n') {
            // A line of exactly 65536 bytes still fits. Beyond that, bytes are read and dropped up
            // to the newline, so the next command starts at its own first byte.
            if (buf.size() < kMaxLine)
                buf.push_back((char)ch);
            else
                tooLong = true;
            continue;
        }
        std::string reply;
        if (tooLong) {
            reply = refuse(json(), "command line longer than " + std::to_string(kMaxLine) + " bytes");
        } else {
            // Accepts lines that end in CR LF.
            if (!buf.empty() && buf.back() == '\r') buf.pop_back();
            if (buf.find_first_not_of(" \t") == std::string::npos) {
                buf.clear();
                continue;  // blank lines are no commands
            }
            reply = handle(buf);
        }
        // Both must be reset together, or the next line would inherit old text or be refused as
        // too long.
        buf.clear();
        tooLong = false;
        std::fputs(reply.c_str(), out);
        std::fputc('\n', out);
        // Nobody reads the answers any more: stop as at the end of the input.
        if (std::fflush(out) != 0) return;
    }
    // A last command without its newline still counts.
    if (!quit_ && (tooLong || buf.find_first_not_of(" \t\r") != std::string::npos)) {
        // A carriage return may still end buf here; JSON treats it as white space, so handle()
        // accepts it.
        const std::string reply =
            tooLong ? refuse(json(), "command line longer than " + std::to_string(kMaxLine) + " bytes")
                    : handle(buf);
        std::fputs(reply.c_str(), out);
        std::fputc('\n', out);
        std::fflush(out);
    }
}
