// HubNotice: a short message over a screen, on a dark box: one line of text, or a title over a
// gold amount counted from one number to another. It shows for a moment, fades and removes
// itself; it takes no touches or keys. One at a time on a parent: a new one replaces the last.
#pragma once
#include <functional>
#include <string>

#include "scene/Node.h"

namespace qv {
class Label;
}

class HubNotice : public qv::Node {
public:
    static constexpr int kTag = 0x4E07;
    static constexpr float kSeconds = 1.5f;       // a one-line notice on screen, its fade included
    static constexpr float kCountSeconds = 1.2f;  // the gold count of a gold notice
    static constexpr float kGoldSeconds = 2.8f;   // a gold notice on screen, its fade included

    static HubNotice* create(const std::string& text);
    // `title` over "金币" and the amount counted from `from` to `to`.
    static HubNotice* createGoldCount(const std::string& title, int from, int to);
    // Adds `notice` to `parent` at `z`, centred on the screen, in place of a notice already there.
    static HubNotice* showOn(qv::Node* parent, HubNotice* notice, int z);
    // The notice `parent` shows now, or null.
    static HubNotice* shownOn(const qv::Node* parent);
    // Keeps the notice hidden, its time and count not started, for as long as `busy` answers
    // true (asked once a frame).
    void holdWhile(std::function<bool()> busy);
    bool isHeld() const { return static_cast<bool>(busy_); }

    const std::string& getText() const { return text_; }
    // The counted amount of a gold notice (null for a one-line notice).
    qv::Label* getAmount() const { return amount_; }
    std::string getDescription() const override { return "HubNotice"; }

private:
    HubNotice() = default;
    void build(float width, float height);
    qv::Label* addLine(const std::string& text, float size, const qv::Vec2& at, uint32_t rgb);
    void begin();
    void update(float dt) override;

    std::string text_;
    qv::Label* amount_ = nullptr;
    float seconds_ = kSeconds;
    int countFrom_ = 0, countTo_ = 0;
    bool started_ = false;
    std::function<bool()> busy_;
};
