#pragma once
// The first look at every chunk the OLT sends (after the telnet layer): terminal control bytes
// are removed, and the paging prompt (in either CLI language) and the login dialogue are answered,
// the idle notice and a rejected login told. Pure: the caller makes the writes, the reconnect and
// the box, and hands on what is left.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace tw {

class SettingsStore;

struct ChunkOutcome {
    QList<QByteArray> sends; // answers in GBK, one write each, in this order
    // Connect anew (idle notice with 自动重连 on). It comes after the first sendsBeforeReconnect
    // answers; the later ones go to the new connection.
    bool reconnect = false;
    qsizetype sendsBeforeReconnect = 0;
    bool loginRejected = false;   // show the rejected-login box
    bool accountAnswered = false; // the account answers a user-name prompt
    bool loginAnswered = false;   // the password is among the sends (the post-login lines follow it)
    bool discarded = false;       // nothing of the chunk reaches the router or the console
    bool pagingBroken = false;    // a paging prompt was answered with the break key
    QByteArray passOn;            // what goes on to the router when not discarded
};

// How a stream's paging prompts are answered, chunk after chunk. Each key the OLT takes at its
// pager shows one more page and prompt. A key sent ahead of a prompt reaches the command line when
// the output ends first, as a blank command whose prompt comes back between the lines of a script;
// and nothing tells in advance which page is the last. So each prompt that shows gets one key, and
// a break ("q") reaches the pager that waits next, a page on.
struct Pager {
    static constexpr int KeysAhead = 1;
    int keysAhead = 0;     // keys sent that no prompt has shown taken yet
    bool paged = false;    // the output under way has stopped at a pager and was answered
    bool breaking = false; // the next prompt the OLT waits at gets "q", the output ends there
    // A break key was typed meanwhile: a pager that shows now takes it (it may have been on its way
    // before the key went), and gets nothing more from here.
    bool keyTyped = false;
    // The output ended at a CLI prompt: keys still on their way went to the command line.
    void outputEnded() { *this = {}; }
};

// Settings (account, password, 自动重连) are read only when a prompt or notice asks for them.
// Without a pager the chunk is taken alone: its paging prompt is answered as the first of an output.
// The user-name and password prompts are answered only while `loggingIn`: past the login those
// words are text like any other (an ONT's description, the echo of a typed line).
ChunkOutcome runChunkStage(QByteArray chunk, const SettingsStore &settings, Pager *pager = nullptr,
                           bool loggingIn = true);

// Drops CSI escape sequences ("ESC [", parameters, final byte) and bell-space pairs, and with them
// the blanks of the OLT's erase pattern (ESC[nD, n blanks, ESC[nD) that wipes an answered paging
// prompt. The text around them is kept. A sequence cut off by the end of the chunk is dropped.
QByteArray removeTerminalControls(QByteArrayView chunk);

} // namespace tw
