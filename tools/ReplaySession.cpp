/*
 * Replays a captured OLT telnet byte stream through the console's own receive path and session,
 * and prints what each completed output changed. replay builds a throwaway settings store, an
 * operator that answers nothing and a sink that sends nothing. It wires the session's panes, form
 * fields, grids and reply handlers to a Blocks collector, then feeds the capture chunk by chunk.
 * The router's completion hook numbers each output and flushes the blocks collected since the last
 * flush. runCommandLine parses arguments into Options, reads the file, runs replay and turns the
 * Result into one of the exit codes listed in usage.
 */
#include "ReplaySession.h"

#include "common/ActivityLog.h"
#include "common/CommandSink.h"
#include "common/Gbk.h"
#include "common/GridModel.h"
#include "common/Operator.h"
#include "common/Settings.h"
#include "common/SettingsStore.h"
#include "olt/OltTexts.h"
#include "olt/ReceivePath.h"
#include "olt/ResponseRouter.h"
#include "common/SharedValues.h"
#include "response/ChassisDrawing.h"
#include "response/DiscoveryParser.h"
#include "response/ReplyHandlers.h"
#include "session/OltSession.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <array>
#include <memory>
#include <optional>

namespace tw::replay {

namespace {

using Pane = RouterTargets::Pane;

// The index is the integer value of a Pane, so this order must follow RouterTargets::Pane; panes_
// takes its size from this array.
constexpr std::array PaneNames = {u"QueryPane",     u"BoardPane",     u"AlarmPane",
                                  u"OntDetailPane", u"OntSearchPane", u"RegistrationPane"};

// CR LF as LF, and a block always ends with a line end.
QString asLines(QString text) {
    // For example, "a\r\nb" becomes "a\nb\n". An empty text stays empty, so an empty pane prints
    // only its header line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!text.isEmpty() && !text.endsWith(u'\n')) text += u'\n';
    return text;
}

// Bytes for a --verbose line: printable ASCII as is, the rest escaped.
QString escaped(QByteArrayView bytes) {
    QString s;
    // For example, bytes FF 0D 41 print as \xff\rA: two lower-case hex digits for each
    // non-printable byte.
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\r')
            s += QStringLiteral("\\r");
        else if (c == '\n')
            s += QStringLiteral("\\n");
        else if (u >= 0x20 && u < 0x7F)
            s += QChar(u);
        else
            s += QStringLiteral("\\x%1").arg(u, 2, 16, QChar(u'0'));
    }
    return s;
}

// Collects what changed since the last completed output, in the order it first changed. Panes
// and grids print their state at flush time; the hook events print what they were given.
class Blocks : public RouterTargets {
  public:
    // Each grid's reset, insert, remove and change signals mark it pending. touch keeps one entry
    // per grid, so many row inserts during one output print the grid once.
    Blocks(const GridModel &ontList, const GridModel &discovery, const GridModel &versions)
        : grids_{{{u"OntListGrid", &ontList},
                  {u"OntDiscoveryGrid", &discovery},
                  {u"OntVersionGrid", &versions}}} {
        for (int g = 0; g < int(grids_.size()); ++g) {
            const GridModel *model = grids_[g].model;
            const auto mark = [this, g] { touch({Entry::Grid, g, {}}); };
            QObject::connect(model, &QAbstractItemModel::modelReset, mark);
            QObject::connect(model, &QAbstractItemModel::rowsInserted, mark);
            QObject::connect(model, &QAbstractItemModel::rowsRemoved, mark);
            QObject::connect(model, &QAbstractItemModel::dataChanged, mark);
        }
    }

    // Only the latest text is kept, so several replacements during one output print the last one.
    void replacePaneText(Pane pane, const QString &text) override {
        panes_[pane] = text;
        touch({Entry::Pane, int(pane), {}});
    }
    // panes_ is never cleared, so each flush of the query pane prints all the text appended so
    // far, not just the latest part.
    void appendQueryPane(const QString &text) override {
        panes_[Pane::QueryPane] += text;
        touch({Entry::Pane, int(Pane::QueryPane), {}});
    }
    // Console text is dropped; only panes, grids and hook events are printed.
    void appendConsole(const QString &) override {}

    // Unlike touch, this does not dedupe, so two chassis replies in one output print two blocks.
    // The index is unused.
    void event(const QString &block) { pending_.append({Entry::Fixed, 0, block}); }

    bool hasPending() const { return !pending_.isEmpty(); }

    // Entries print in the order they first became pending. Panes and grids print their state as
    // it is now, not as it was when touched.
    QString flush() {
        QString s;
        for (const Entry &e : std::as_const(pending_)) {
            switch (e.kind) {
            case Entry::Pane:
                s += QStringLiteral("== ") + QString::fromUtf16(PaneNames[e.index]) + u'\n' +
                     asLines(panes_[e.index]);
                break;
            case Entry::Grid: {
                const Grid &g = grids_[e.index];
                s += QStringLiteral("== ") + QString::fromUtf16(g.name) + u'\n';
                // Cells are joined by tabs. A grid emptied by a reset prints only its header line.
                for (int r = 0; r < g.model->count(); ++r)
                    s += g.model->row(r).join(u'\t') + u'\n';
                break;
            }
            case Entry::Fixed:
                s += e.text;
                break;
            }
        }
        // Clearing the list lets the next change to the same pane or grid be recorded again.
        pending_.clear();
        return s;
    }

  private:
    struct Entry {
        enum Kind { Pane, Grid, Fixed } kind;
        int index;
        QString text;
    };
    struct Grid {
        const char16_t *name;
        const GridModel *model;
    };

    // Linear scan: an entry already pending keeps its first position, which gives the first-change
    // order.
    void touch(const Entry &e) {
        for (const Entry &p : std::as_const(pending_))
            if (p.kind == e.kind && p.index == e.index) return;
        pending_.append(e);
    }

    std::array<Grid, 3> grids_;
    std::array<QString, PaneNames.size()> panes_;
    QList<Entry> pending_;
};

// For example, a normal board in slot 3 named X prints "3\tX\t正常".
QString chassisBlock(const QString &reply) {
    QString s = QStringLiteral("== Chassis\n");
    for (const BoardLine &b : boardLines(reply)) {
        QString name = b.name;
        // A CR LF inside a name is removed so that each board stays on one line.
        name.remove(QStringLiteral("\r\n"));
        s += QString::number(b.slot) + u'\t' + name + u'\t' +
             (b.normal ? QStringLiteral("正常") : QStringLiteral("异常")) + u'\n';
    }
    return s;
}

// Returns an error message, or nullopt with bytes filled. A directory is reported by name instead
// of by an open or read error.
std::optional<QString> readFile(const QString &path, QByteArray &bytes) {
    QFile file(path);
    if (QFileInfo(path).isDir()) return QStringLiteral("%1 is a directory").arg(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    bytes = file.readAll();
    // A read error after a successful open is also reported, so a partial read is not replayed as
    // the whole capture.
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    return std::nullopt;
}

// Calls `feed` with each chunk of the capture in order, as views into it: a capture fed byte by
// byte must not become millions of separate arrays first.
template <typename Feed> void forEachChunk(QByteArrayView capture, qsizetype chunkSize, Feed feed) {
    // Fixed slices, the last possibly shorter: 10 bytes with size 4 give 4, 4 and 2.
    if (chunkSize > 0) {
        for (qsizetype at = 0; at < capture.size(); at += chunkSize)
            feed(capture.sliced(at, qMin(chunkSize, capture.size() - at)));
        return;
    }
    // Without a size, each chunk ends just after an EndOfOutput marker, marker included. Bytes
    // after the last marker go as one final chunk, and a capture with no marker goes whole.
    qsizetype from = 0;
    qsizetype at = 0;
    while ((at = capture.indexOf(olt::EndOfOutput, from)) >= 0) {
        const qsizetype end = at + olt::EndOfOutput.size();
        feed(capture.sliced(from, end - from));
        from = end;
    }
    if (from < capture.size()) feed(capture.sliced(from));
}

} // namespace

// Same cut as the replay, but each view is copied into its own array.
QList<QByteArray> splitCapture(const QByteArray &capture, qsizetype chunkSize) {
    QList<QByteArray> chunks;
    forEachChunk(capture, chunkSize, [&](QByteArrayView chunk) { chunks.append(chunk.toByteArray()); });
    return chunks;
}

Result replay(const QByteArray &capture, const Options &options) {
    Result result;

    // The chunk stage reads the account, password and 自动重连 from settings: all empty or off.
    QTemporaryDir scratch;
    // If no temporary directory could be made, a path under /nonexistent is used instead.
    SettingsStore settings(scratch.isValid() ? scratch.filePath(QStringLiteral("config.ini"))
                                             : QStringLiteral("/nonexistent/config.ini"));
    settings.write(settings::OltAccount, {});
    settings.write(settings::OltPassword, {});
    settings.writeSwitch(settings::AutoReconnect, false);
    // IPTV is switched off as well.
    settings.writeSwitch(settings::Iptv, false);

    // The console's own session, with nobody at the boxes and nothing going out: what the
    // outputs do to the screen is printed; the commands the console would send in answer are not.
    NoOperator nobody;
    // send returns false for every command, so nothing the session tries to send goes anywhere.
    struct NoSink : CommandSink {
        bool send(const QString &) override { return false; }
    } nowhere;
    ActivityLog log(settings, scratch.path());
    OltSession session(settings, log, nobody);
    session.setSink(&nowhere);
    // 1 for GPON and 0 otherwise; the auto-register handler reads it back to choose how discovery
    // text is parsed.
    session.shared.ponKindFlag = options.gpon ? 1 : 0;

    Blocks blocks(session.ontListGrid, session.ontDiscoveryGrid, session.ontVersionGrid);
    // Every pane gets a replace callback bound to its own Pane; every append callback goes to the
    // query pane.
    for (int p = 0; p < int(PaneNames.size()); ++p) {
        const auto pane = Pane(p);
        session.view.setPane(
            pane, [&blocks, pane](const QString &text) { blocks.replacePaneText(pane, text); },
            [&blocks](const QString &text) { blocks.appendQueryPane(text); });
    }
    // Each getter reads the option through a pointer at call time; options outlives the session,
    // since both last until replay returns.
    const std::pair<RouterFields::Field, const QString *> fields[] = {
        {RouterFields::ListFrame, &options.listFrame},
        {RouterFields::ListBoard, &options.listBoard},
        {RouterFields::ListPort, &options.listPort},
        {RouterFields::DetailFrame, &options.detailFrame},
        {RouterFields::DetailBoard, &options.detailBoard},
        {RouterFields::DetailPort, &options.detailPort},
        {RouterFields::DetailOnt, &options.detailOnt},
        {RouterFields::VersionFrame, &options.versionFrame}};
    for (const auto &[field, value] : fields)
        session.view.setField(field, [v = value] { return *v; });

    ReplyHandlers &handlers = session.replies;
    // Each chassis reply becomes a Fixed block in the current output.
    handlers.chassis = [&](const QString &reply) { blocks.event(chassisBlock(reply)); };
    handlers.discoveredKey = [&](const QString &key) {
        blocks.event(QStringLiteral("== serial ") + key + u'\n');
    };
    // autoRegister only prints the first key parsed from the text, so no registration is started.
    handlers.autoRegisterOn = [&] { return options.autoRegister; };
    handlers.autoRegister = [&](const QString &text) {
        blocks.event(QStringLiteral("== auto-register ") +
                     parseDiscovery(text, session.shared.ponKindFlag == 1).firstKey + u'\n');
    };
    handlers.onAddReply = {};

    ResponseRouter &router = session.router();
    // Runs once per completed output. It counts the output, writes the header with the rule's
    // name, then writes everything gathered since the previous flush.
    router.setCompletionHook([&](RouterRule rule) {
        ++result.completed;
        result.out += QStringLiteral("# output %1 rule %2\n").arg(result.completed).arg(routerRuleName(rule));
        result.out += blocks.flush();
    });

    // The console's own receive path; its answers are only reported.
    struct Actions : ReceiveActions {
        Result &result;
        OltSession &session;
        bool verbose;
        Actions(Result &r, OltSession &s, bool v) : result(r), session(s), verbose(v) {}
        void note(const QString &line) {
            if (verbose) result.log += line + u'\n';
        }
        // With --verbose, bytes the receive path would send back are escaped into the log; they
        // are never written anywhere.
        void write(const QByteArray &bytes) override { note(QStringLiteral("answer: ") + escaped(bytes)); }
        void reconnect() override { note(QStringLiteral("reconnect")); }
        void passwordSent() override {}
        void loginRejected() override { note(QStringLiteral("login rejected")); }
        // Only this path reaches the session, which is where the router and the panes change.
        void deliver(const QByteArray &chunk) override { session.receive(chunk); }
    } actions(result, session, options.verbose);

    ReceivePath path(settings);
    // Each chunk is fed in capture order, and finish is called once after the last one.
    forEachChunk(capture, options.chunkSize, [&](QByteArrayView raw) { path.feed(raw, actions); });
    path.finish(actions);

    // Whitespace-only leftovers, such as a trailing line end, do not count. Any other byte left in
    // the router's buffer makes runCommandLine exit as truncated.
    result.pendingBytes = router.buffer().bytes().trimmed().size();
    // Text streamed after the last completion is still printed, under its own header.
    if (blocks.hasPending()) result.out += QStringLiteral("# incomplete output\n") + blocks.flush();
    return result;
}

QString usage() {
    return QStringLiteral(
        "Usage: tarnwick-replay FILE [options]\n"
        "\n"
        "Feeds FILE, the raw bytes an OLT sent on a telnet connection (GBK, telnet commands\n"
        "included), through the console's receive path and prints what each completed output\n"
        "does to the grids and panes.\n"
        "\n"
        "Options:\n"
        "  --list F S P          the \"ONT 列表\" fields (frame, board, port)\n"
        "  --detail F S P O      the \"ONT 详细\" fields (frame, board, port, ONT number)\n"
        "  --version-frame F     the \"ONT 版本\" frame field\n"
        "  --pon-kind gpon|epon  the PON kind the discovery keys by (default epon)\n"
        "  --auto-register       the automatic registration is switched on\n"
        "  --chunk N             feed fixed chunks of N bytes instead of ending a chunk after\n"
        "                        every \"(config)#\"\n"
        "  --verbose             show on stderr the answers the console would send\n"
        "  -h, --help            this text\n"
        "Fields not given are empty, as in an untouched form.\n"
        "\n"
        "Output (UTF-8), for each completed output:\n"
        "  # output <n> rule <r>   n counts from 1; r names the router rule (ont-list,\n"
        "                          discovery, …), none when no rule matched\n"
        "then one block for each thing the output changed, in the order it changed:\n"
        "  == OntListGrid, == OntDiscoveryGrid, == OntVersionGrid\n"
        "                          followed by the grid's data rows, cells separated by a tab\n"
        "  == QueryPane, == BoardPane, == AlarmPane, == OntDetailPane, == OntSearchPane,\n"
        "  == RegistrationPane     followed by the pane's whole text (CR LF as LF)\n"
        "  == serial <key>         the key put in the two serial-number boxes\n"
        "  == auto-register <key>  the automatic registration would start for this ONT\n"
        "  == Chassis              the chassis redraw: one line per board, slot, name and\n"
        "                          正常 or 异常, separated by a tab\n"
        "Text streamed into the query pane after the last completed output follows a line\n"
        "\"# incomplete output\".\n"
        "\n"
        "Exit status: 0 done; 1 the file cannot be read, is empty or completes no output;\n"
        "2 bad arguments; 3 the capture ends inside an output (what completed is printed).\n");
}

// Arguments are parsed left to right. -h returns help at once even after other arguments, and any
// argument error returns ExitUsage before the file is read.
int runCommandLine(const QStringList &args, QString &out, QString &err) {
    Options options;
    QString file;
    bool haveFile = false;
    const auto fail = [&err](const QString &why) {
        err += QStringLiteral("tarnwick-replay: ") + why + QStringLiteral("\n(see tarnwick-replay --help)\n");
        return ExitUsage;
    };

    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // Takes the next `n` arguments as the option's values.
        const auto values = [&](int n, std::initializer_list<QString *> into) {
            // i + n must stay below the size: with {--list, 1, 2} at i = 0, 0 + 3 >= 3 fails.
            // Otherwise the values are taken in order and i moves past them.
            if (i + n >= args.size()) return false;
            for (QString *v : into)
                *v = args[++i];
            return true;
        };
        if (arg == u"-h" || arg == u"--help") {
            out += usage();
            return ExitOk;
        } else if (arg == u"--list") {
            if (!values(3, {&options.listFrame, &options.listBoard, &options.listPort}))
                return fail(QStringLiteral("--list needs three values: frame board port"));
        } else if (arg == u"--detail") {
            if (!values(
                    4, {&options.detailFrame, &options.detailBoard, &options.detailPort, &options.detailOnt}))
                return fail(QStringLiteral("--detail needs four values: frame board port ont"));
        } else if (arg == u"--version-frame") {
            if (!values(1, {&options.versionFrame}))
                return fail(QStringLiteral("--version-frame needs a value"));
        } else if (arg == u"--pon-kind") {
            QString kind;
            if (!values(1, {&kind}) || (kind != u"gpon" && kind != u"epon"))
                return fail(QStringLiteral("--pon-kind takes gpon or epon"));
            // Epon is the default when the option is absent.
            options.gpon = kind == u"gpon";
        } else if (arg == u"--auto-register") {
            options.autoRegister = true;
        } else if (arg == u"--verbose") {
            options.verbose = true;
        } else if (arg == u"--chunk") {
            QString n;
            bool ok = false;
            // ok stays false when the value is missing, so a missing count and a malformed one
            // give the same message.
            if (values(1, {&n})) options.chunkSize = n.toLongLong(&ok);
            if (!ok || options.chunkSize <= 0)
                return fail(QStringLiteral("--chunk takes a positive byte count"));
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            return fail(QStringLiteral("unknown option %1").arg(arg));
        } else if (haveFile) {
            return fail(QStringLiteral("one capture file only (got %1 and %2)").arg(file, arg));
        } else {
            file = arg;
            haveFile = true;
        }
    }
    if (!haveFile) return fail(QStringLiteral("no capture file given"));

    QByteArray capture;
    // readFile errors and an empty file both exit as a bad capture, before anything is replayed.
    if (const auto why = readFile(file, capture)) {
        err += QStringLiteral("tarnwick-replay: ") + *why + u'\n';
        return ExitBadCapture;
    }
    if (capture.isEmpty()) {
        err += QStringLiteral("tarnwick-replay: %1 is empty\n").arg(file);
        return ExitBadCapture;
    }

    const Result result = replay(capture, options);
    out += result.out;
    err += result.log;
    // This is checked before truncation, so a capture with no marker exits as a bad capture even
    // if bytes are left pending.
    if (result.completed == 0) {
        err +=
            QStringLiteral("tarnwick-replay: no output completes in %1: it holds no \"%2\" prompt the router "
                           "recognises; is it a capture of an OLT session?\n")
                .arg(file, QString::fromLatin1(olt::EndOfOutput));
        return ExitBadCapture;
    }
    // Whatever did complete is already in out, so a truncated capture still prints its finished
    // outputs.
    if (result.pendingBytes > 0) {
        err += QStringLiteral("tarnwick-replay: %1 ends inside an output: %2 bytes after the last completed "
                              "output were never completed (truncated capture?)\n")
                   .arg(file)
                   .arg(result.pendingBytes);
        return ExitTruncated;
    }
    return ExitOk;
}

} // namespace tw::replay
