/*
 * Turns the progress of nested operations into one bar from 0 to 100. Each ProgressScope links
 * itself to the scope around it and maps its own percentages into its share of that one, and only
 * the outermost scope sends Begin and End. The scopes share the innermost pointer and the share
 * last shown, so they must end in reverse order of creation.
 */
#include "platform/win/services.h"

#include <algorithm>

namespace win {

namespace {

// Without a display nobody watches and nobody cancels.
class Unwatched final : public ProgressService {
public:
    void Begin(const std::string&) override {}
    void SetText(const std::string&) override {}
    void AllowCancel(bool) override {}
    void Step(int) override {}
    bool Cancelled() override { return false; }
    void End() override {}
};

Unwatched g_unwatched;
ProgressService* g_progress = nullptr;
ProgressScope* g_innermost = nullptr;
int g_shown = -1;  // the share last shown: the bar never falls

} // namespace

ProgressService& Progress() { return g_progress ? *g_progress : g_unwatched; }

void SetProgressService(ProgressService* service) { g_progress = service; }

ProgressScope::ProgressScope(const std::string& text, int from, int to)
    : outer_(g_innermost), text_(text), from_(std::clamp(from, 0, 100)), to_(std::clamp(to, from_, 100))
{
    if (outer_) {
        // A part of the enclosing operation: its share of the outer one.
        const int span = outer_->to_ - outer_->from_;
        // An inner scope of 50 to 100 inside an outer one of 20 to 60 has a span of 40 and becomes
        // 40 to 60.
        from_ = outer_->from_ + span * from_ / 100;
        to_ = outer_->from_ + span * to_ / 100;
        // Inherited, so that a part cannot be cancelled by default when the operation around it
        // forbids it.
        allowCancel_ = outer_->allowCancel_;
        Progress().SetText(text_);
    } else {
        // Forgets the last operation's share; otherwise a bar that had ended at 100 would swallow
        // every step of the new one.
        g_shown = -1;
        Progress().Begin(text_);
    }
    g_innermost = this;
    Step(0);
}

ProgressScope::~ProgressScope()
{
    g_innermost = outer_;
    if (!outer_) {
        Progress().End();
        return;
    }
    // Puts back what this scope changed on the display, and only where it differs, to spare
    // needless calls.
    if (outer_->text_ != text_) Progress().SetText(outer_->text_);
    if (outer_->allowCancel_ != allowCancel_) Progress().AllowCancel(outer_->allowCancel_);
}

void ProgressScope::SetText(const std::string& text)
{
    if (text == text_) return;
    text_ = text;
    Progress().SetText(text_);
}

void ProgressScope::AllowCancel(bool allow)
{
    if (allow == allowCancel_) return;
    allowCancel_ = allow;
    Progress().AllowCancel(allow);
}

void ProgressScope::Step(int percent)
{
    const int shown = from_ + (to_ - from_) * std::clamp(percent, 0, 100) / 100;
    // Equal shares are skipped as well, so many small steps that round to the same percentage
    // reach the service once.
    if (shown <= g_shown) return;
    g_shown = shown;
    Progress().Step(shown);
}

bool ProgressScope::Cancelled() { return allowCancel_ && Progress().Cancelled(); }

ScopedRecordingProgress::ScopedRecordingProgress() : previous_(g_progress) { SetProgressService(this); }

ScopedRecordingProgress::~ScopedRecordingProgress() { SetProgressService(previous_); }

void ScopedRecordingProgress::Begin(const std::string& text)
{
    ++begun;
    open = true;
    cancelAllowed = true;
    texts.push_back(text);
}

void ScopedRecordingProgress::SetText(const std::string& text) { texts.push_back(text); }

void ScopedRecordingProgress::Step(int percent)
{
    steps.push_back(percent);
    // A negative setting switches its condition off. The current step is already in `steps`, so
    // cancelAfterSteps = 1 takes effect on the first step.
    const bool due = (cancelAfterSteps >= 0 && static_cast<int>(steps.size()) >= cancelAfterSteps) ||
                     (cancelAtPercent >= 0 && percent >= cancelAtPercent);
    if (due && cancelAllowed)
        cancelPressed = true;
}

bool ScopedRecordingProgress::Cancelled() { return cancelPressed; }

} // namespace win
