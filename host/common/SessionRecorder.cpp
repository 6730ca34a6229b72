#include "common/SessionRecorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include "base/Log.h"
#include "common/InputScript.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListener.h"

namespace {
// Ahead of every listener of the game, so a consumed key is recorded too.
constexpr int kFirstOfAll = -1000000;
}  // namespace

SessionRecorder::~SessionRecorder() { close(); }

bool SessionRecorder::open(const std::string& path, long seed, const std::string& today, std::string& error) {
    close();
    // Opened without waiting, and only as a plain file: a FIFO put in its place after the command
    // line was checked must not stop the game before its first frame.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0) {
        error = fd < 0 ? "cannot write " + path : path + " is not a regular file";
        if (fd >= 0) ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file_ = ::fdopen(fd, "w");
    if (!file_) {
        ::close(fd);
        error = "cannot write " + path;
        return false;
    }
    write("# quorvex session: replay with --input (the seed and date below are applied)");
    write(InputScript::seedLine(seed));
    if (!today.empty()) write(InputScript::todayLine(today));
    return true;
}

void SessionRecorder::attach() {
    // Needs a successful open() first. A second call is ignored, since a second pair of listeners
    // would write each event twice.
    if (!file_ || keys_) return;
    qv::EventDispatcher* d = qv::Director::getInstance()->getEventDispatcher();

    auto* keys = qv::EventListenerKeyboard::create();
    // The lambdas hold `this`, so the listeners must not outlive the recorder; the destructor sees
    // to that through close(). frame_ is read when the event arrives, and it starts at 0, which
    // InputScript::parse() refuses, so setFrame() has to come before the first event.
    keys->onKeyPressed = [this](int code, qv::Event*) { write(InputScript::keyLine(frame_, true, code)); };
    keys->onKeyReleased = [this](int code, qv::Event*) { write(InputScript::keyLine(frame_, false, code)); };
    d->addEventListenerWithFixedPriority(keys, kFirstOfAll);
    keys_ = keys;

    // Claims every touch without swallowing it, so that its moves and end come here as well.
    auto* touches = qv::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](qv::Touch* t, qv::Event*) {
        write(InputScript::touchLine(frame_, qv::InputEvent::Kind::TouchBegin, t->getLocation()));
        return true;
    };
    touches->onTouchMoved = [this](qv::Touch* t, qv::Event*) {
        write(InputScript::touchLine(frame_, qv::InputEvent::Kind::TouchMove, t->getLocation()));
    };
    touches->onTouchEnded = [this](qv::Touch* t, qv::Event*) {
        write(InputScript::touchLine(frame_, qv::InputEvent::Kind::TouchEnd, t->getLocation()));
    };
    touches->onTouchCancelled = [this](qv::Touch* t, qv::Event*) {
        // The script has no cancel; an end at the same place is what the screens see last.
        write(InputScript::touchLine(frame_, qv::InputEvent::Kind::TouchEnd, t->getLocation()));
    };
    d->addEventListenerWithFixedPriority(touches, kFirstOfAll);
    touches_ = touches;
}

void SessionRecorder::close() {
    // The Director is only asked for when attach() has registered something, so closing an
    // unattached recorder does not touch it.
    if (keys_ || touches_) {
        qv::EventDispatcher* d = qv::Director::getInstance()->getEventDispatcher();
        if (keys_) d->removeEventListener(keys_);
        if (touches_) d->removeEventListener(touches_);
        keys_ = touches_ = nullptr;
    }
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

void SessionRecorder::write(const std::string& line) {
    if (!file_) return;
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
    // A failed flush is only logged: the file stays open and the next event is tried as usual.
    if (std::fflush(file_) != 0) qv::log("record: cannot write the session file");
}
