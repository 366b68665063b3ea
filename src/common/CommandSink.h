#pragma once

#include "common/ScriptOutcome.h"

#include <QString>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace tw {

// Where operations send their command scripts.
class CommandSink {
  public:
    virtual ~CommandSink() = default;
    // Sends the script (the connection paces it a line at a time); false when it cannot go (not
    // connected).
    virtual bool send(const QString &script) = 0;
    // The same, and `done` is told how each line was answered once the script has ended. False,
    // and `done` never called, when it cannot go. A sink that reads no answers reports success
    // at once.
    virtual bool run(const QString &script, ScriptDone done, RunOptions options = {}) {
        (void)options;
        if (!send(script)) return false;
        if (done) done(ScriptOutcome{});
        return true;
    }
    // Keys that must reach the OLT at once, ahead of whatever is paced ("Q" that breaks a listing).
    virtual bool sendNow(const QString &keys) { return send(keys); }
    // Whether nothing is running or waiting to be written: work of its own (a periodic reading)
    // waits while the operator's commands are still going out. A sink that paces nothing is idle.
    virtual bool idle() const { return true; }
    // "中断命令": ends the output under way. The plain form types the OLT's break key at once; a
    // connection that answers the pager itself answers the next paging prompt with it instead.
    // Work that holds the break (see holdBreak) hears it instead, and no key goes out.
    virtual bool breakOutput() {
        if (breakTaken()) return true;
        return sendNow(QStringLiteral("Q\r\n"));
    }

    // Work that stops only between its own steps (a batch, after the ONT under way) holds the
    // operator's break while it runs: the break key would be typed into the middle of a step (the
    // OLT takes it for the answer to "ont add"'s question). `taken` is told instead; the latest
    // holder hears it. Returns the ticket to give back with releaseBreak.
    int holdBreak(std::function<void()> taken) {
        breakHolders_[++lastHolder_] = std::move(taken);
        return lastHolder_;
    }
    void releaseBreak(int ticket) { breakHolders_.erase(ticket); }

    // Work that must not stay half-done after a dropped connection (the flows of an ONT that may
    // have been registered) waits here for the CLI to be back: `resume` runs once, after the next
    // login. The owner of the link calls cliBack() then.
    void whenBack(std::function<void()> resume) { waitingForCli_.push_back(std::move(resume)); }
    void cliBack() {
        const std::vector<std::function<void()>> waiting = std::exchange(waitingForCli_, {});
        for (const auto &resume : waiting)
            resume();
    }
    bool anyWaitingForCli() const { return !waitingForCli_.empty(); }

  protected:
    // Tells the latest holder of the break; false when nothing holds it.
    bool breakTaken() {
        if (breakHolders_.empty()) return false;
        const std::function<void()> taken = breakHolders_.rbegin()->second;
        if (taken) taken();
        return true;
    }

  private:
    std::map<int, std::function<void()>> breakHolders_;
    int lastHolder_ = 0;
    std::vector<std::function<void()>> waitingForCli_;
};

} // namespace tw
