// LayoutProblems: what went wrong while reading one layout file. Readers note every problem; the
// loader logs the file once with the first problem and the count, so bad content is reported
// without flooding the log.
#pragma once
#include <string>

namespace qv::ui {

class LayoutProblems {
public:
    explicit LayoutProblems(std::string source) : source_(std::move(source)) {}
    void note(const std::string& what) {
        if (count_++ == 0) first_ = what;
    }
    int count() const { return count_; }
    const std::string& first() const { return first_; }
    const std::string& source() const { return source_; }

private:
    std::string source_;
    std::string first_;
    int count_ = 0;
};

}  // namespace qv::ui
