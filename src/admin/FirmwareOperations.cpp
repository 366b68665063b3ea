#include "admin/FirmwareOperations.h"

#include "common/CommandSink.h"

#include "common/InputCheck.h"
#include "common/Operator.h"

#include <QRegularExpression>

#include <algorithm>

namespace tw {

namespace {

bool fits(const QString &text, FieldKind kind) {
    return fieldProblem(text, {}, kind).isEmpty();
}

bool hasBlank(const QString &text) {
    return text.contains(u' ') || text.contains(QChar(0x3000));
}

bool refuse(Operator &op, const QString &why) {
    op.notice(why + QStringLiteral("，命令没有发送！"), ErrorBoxTitle, BoxIcon::Warning);
    return false;
}

// Board, port and ONT as "ont-load select" takes them: the separators are always sent.
QString targets(const FirmwareFields &f) {
    return f.board + u' ' + f.port + u' ' + f.ont;
}

bool acceptFields(Operator &op, const FirmwareFields &f) {
    return acceptTyped(op, f.file, QStringLiteral("固件/配置 文件")) &&
           acceptTyped(op, f.address, QStringLiteral("TFTP地址")) &&
           acceptTyped(op, f.board, QStringLiteral("ONT所在板卡")) &&
           acceptTyped(op, f.port, QStringLiteral("端口(为空则所有端口)")) &&
           acceptTyped(op, f.ont, QStringLiteral("ONT(为空则所有ONT)"));
}

// A line of the load script that the OLT rejects does not stop the lines after it: a failed
// "ont-load info" or "ont-load select" would leave "ont-load start" to load what an earlier load
// declared into the ONTs it selected. So each of them must be one the OLT takes.
bool loadable(Operator &op, const FirmwareFields &f) {
    if (f.file.isEmpty() || hasBlank(f.file))
        return refuse(op, QStringLiteral("“固件/配置 文件”应为TFTP服务器上的文件名，不能为空或含有空格"));
    // The OLT fetches from an IPv4 address; anything else fails "ont-load info".
    if (!fits(f.address, FieldKind::Ipv4))
        return refuse(op, QStringLiteral("“TFTP地址”应为IPv4地址，例如 10.11.104.1"));
    if (!fits(f.board, FieldKind::Board)) return refuse(op, QStringLiteral("“ONT所在板卡”应为“框/槽”，例如 0/1"));
    if (!f.port.isEmpty() && !fits(f.port, FieldKind::Port))
        return refuse(op, QStringLiteral("“端口”应为端口号，为空则所有端口"));
    if (!f.ont.isEmpty() && !fits(f.ont, FieldKind::OntId))
        return refuse(op, QStringLiteral("“ONT”应为ONT编号，为空则所有ONT"));
    // Without the port the OLT would read the ONT id as a port and load every ONT of that port.
    if (f.port.isEmpty() && !f.ont.isEmpty()) return refuse(op, QStringLiteral("填写ONT时请同时填写端口"));
    return true;
}

const QString FileP = QStringLiteral("file"), AddressP = QStringLiteral("address"), BoardP = QStringLiteral("board"),
              PortP = QStringLiteral("port"), OntP = QStringLiteral("ont"), ModeP = QStringLiteral("mode");

const QString LeaveDiagnoseScript = QStringLiteral("quit\r\nconfig\r\n\r\n");

QString modeWord(ActiveMode mode) {
    switch (mode) {
    case ActiveMode::Immediate:
        return QStringLiteral("immediate");
    case ActiveMode::NextStartup:
        return QStringLiteral("next-startup");
    case ActiveMode::Default:
        break;
    }
    return QStringLiteral("default");
}

ActiveMode modeOf(const QString &word) {
    if (word == u"immediate") return ActiveMode::Immediate;
    if (word == u"next-startup") return ActiveMode::NextStartup;
    return ActiveMode::Default;
}

FirmwareFields fieldsOf(const OpRequest &r) {
    return {r[FileP], r[AddressP], r[BoardP], r[PortP], r[OntP], modeOf(r[ModeP])};
}

OpRequest requestOf(const QString &name, const FirmwareFields &f, bool confirmed = false) {
    return {name,
            {{FileP, f.file}, {AddressP, f.address}, {BoardP, f.board}, {PortP, f.port}, {OntP, f.ont},
             {ModeP, modeWord(f.mode)}},
            confirmed};
}

QString loadScript(const FirmwareFields &f, bool program) {
    return QStringLiteral("diagnose\r\nont-load info ") +
           (program ? QStringLiteral("program ") : QStringLiteral("configuration ")) + f.file +
           QStringLiteral(" tftp ") + f.address + QStringLiteral("\r\n\r\nont-load select ") + targets(f) +
           QStringLiteral("\r\n\r\nont-load start ") + activeModeText(f.mode) + QStringLiteral("\r\n\r\n");
}

// Whether the CLI went into diagnose mode: its first line was answered without a failure.
bool enteredDiagnose(const OpResult &r) {
    const QList<LineAnswer> &lines = r.outcome.lines;
    return !lines.isEmpty() && lines.front().line == u"diagnose" && !lines.front().failed();
}

// Runs a load; each step needs the one before (after a failed "ont-load info" a "start" would load
// whatever package an earlier selection left). A load the OLT refused leaves diagnose mode again,
// so that the next load does not fail at its own "diagnose".
void runLoad(CommandSink &sink, const QString &script, OpDone done) {
    CommandSink *to = &sink; // the session's; it outlives the script
    runScriptOp(
        sink, script,
        [to, done](const OpResult &r) {
            if (r.status != OpStatus::Refused && r.status != OpStatus::Partial) {
                if (done) done(r);
                return;
            }
            if (!enteredDiagnose(r)) {
                if (done) done(r);
                return;
            }
            OpResult failed = r;
            const bool sent = to->run(
                LeaveDiagnoseScript,
                [failed, done](const ScriptOutcome &o) {
                    OpResult told = failed;
                    told.undone << (o.ok() ? QStringLiteral("已退出调试模式")
                                           : QStringLiteral("退出调试模式未完成：") + o.summary());
                    if (done) done(told);
                },
                RunOptions{true, true});
            if (!sent && done) done(failed);
        },
        RunOptions{true, true});
}

OpSpec loadSpec(bool program) {
    const QString name = program ? QStringLiteral("firmware.load-program") : QStringLiteral("firmware.load-configuration");
    return {name,
            program ? QStringLiteral("固件升级") : QStringLiteral("配置升级"),
            {{FileP, QStringLiteral("固件/配置 文件"), FieldKind::Word},
             {AddressP, QStringLiteral("TFTP地址"), FieldKind::Ipv4},
             {BoardP, QStringLiteral("ONT所在板卡"), FieldKind::Board},
             {PortP, QStringLiteral("端口(为空则所有端口)"), FieldKind::Port, false},
             {OntP, QStringLiteral("ONT(为空则所有ONT)"), FieldKind::OntId, false},
             {ModeP, QStringLiteral("ONT生效模式"), FieldKind::Word, false}},
            false,
            [program](OpEnv &env, const OpRequest &r, OpDone done) {
                const FirmwareFields f = fieldsOf(r);
                QString problem;
                // Without the port the OLT would read the ONT id as a port.
                if (f.port.isEmpty() && !f.ont.isEmpty()) problem = QStringLiteral("填写ONT时请同时填写端口。");
                // A whole board's ONTs load and restart at once.
                if (f.port.isEmpty() && !r.confirmed)
                    problem = QStringLiteral("向整块业务板的所有ONT加载需要确认后才能执行。");
                if (!problem.isEmpty()) {
                    if (done) done(OpResult::invalid(problem));
                    return;
                }
                runLoad(env.sink, loadScript(f, program), std::move(done));
            }};
}

// "  0/ 1/0     3       fail        0%        The file is empty or invalid"
const QRegularExpression &loadRow() {
    static const QRegularExpression row(
        QStringLiteral("^\\s*(\\d+)/\\s*(\\d+)/\\s*(\\d+)\\s+(\\d+)\\s+(\\S+)\\s+(\\d+)%\\s*(.*)$"));
    return row;
}

bool succeeded(const QString &state) {
    return state == u"success" || state == u"成功";
}

bool failedState(const QString &state) {
    return state == u"fail" || state == u"failed" || state == u"失败";
}

bool stoppedState(const QString &state) {
    return state == u"stopped" || state == u"已停止";
}

// The progress listing: a row per ONT {port, ONT, state, progress, cause}. The rows decide how it
// went (the figures under them are worded differently in each CLI language): every ONT loaded is
// done, some failed is partly done, all failed is refused; each ONT that failed or was stopped is
// named with the OLT's cause.
OpResult progressResult(const OpResult &read) {
    if (read.status != OpStatus::Done && read.status != OpStatus::Refused && read.status != OpStatus::Partial)
        return read;
    OpResult r = read;
    QStringList done, undone;
    int failed = 0;
    const QString text = r.outcome.answerTo(QStringLiteral("display ont-load select"));
    for (const QString &line : text.split(u'\n')) {
        const QRegularExpressionMatch m = loadRow().match(line);
        if (!m.hasMatch()) continue;
        const QString port = m.captured(1) + u'/' + m.captured(2) + u'/' + m.captured(3);
        QString cause = m.captured(7).trimmed();
        if (cause == u"-") cause.clear();
        const QString state = m.captured(5);
        r.rows.append({port, m.captured(4), state, m.captured(6) + u'%', cause});
        const QString ont = port + QStringLiteral(" ONT ") + m.captured(4);
        if (succeeded(state)) {
            done << ont;
        } else if (failedState(state) || stoppedState(state)) {
            failed += failedState(state);
            undone << ont + QStringLiteral("：") + state +
                          (cause.isEmpty() ? QString() : QStringLiteral("（") + cause + QStringLiteral("）"));
        }
    }
    if (r.rows.isEmpty()) return r; // a refusal ("no ONT is selected") stays one
    r.done = done;
    r.undone = undone;
    r.oltText.clear();
    if (undone.isEmpty()) {
        r.status = OpStatus::Done;
    } else {
        r.status = done.isEmpty() ? OpStatus::Refused : OpStatus::Partial;
        r.oltText = QStringLiteral("ONT %1 台，成功 %2 台，失败 %3 台").arg(r.rows.size()).arg(done.size()).arg(failed);
    }
    return r;
}

const OpSpec &specNamed(const QString &name) {
    for (const OpSpec &s : firmwareOperations())
        if (s.name == name) return s;
    Q_UNREACHABLE();
}

OpSpec plainSpec(const QString &name, const QString &caption, const QString &script) {
    return {name, caption, {}, false,
            [script](OpEnv &env, const OpRequest &, OpDone done) { runScriptOp(env.sink, script, std::move(done)); }};
}

QString resultText(const OpResult &r) {
    QString text = QStringLiteral("命令未完成：") + resultLine(r);
    if (r.status != OpStatus::Partial && !r.undone.isEmpty())
        text += QStringLiteral("；") + r.undone.join(QStringLiteral("；"));
    return text;
}

// A button's result: nothing more when done (the console shows the OLT's answer), else the
// OLT's words in a warning box and on the status bar.
bool start(PageContext &c, const OpRequest &request) {
    PageContext *context = &c;
    return startOperation(c, specNamed(request.name), request, [context](const OpResult &r) {
        if (r.ok()) return;
        const QString text = resultText(r);
        if (context->report) context->report(text);
        context->op.notice(text, ErrorBoxTitle, BoxIcon::Warning);
    });
}

bool load(PageContext &c, const FirmwareFields &f, bool program) {
    if (!acceptFields(c.op, f) || !loadable(c.op, f)) return false;
    // A whole board's ONTs load and restart at once.
    if (f.port.isEmpty() &&
        !c.op.askDestructive(QStringLiteral("确实要向 框/槽：") + f.board + QStringLiteral(" 业务板下的所有ONT加载") +
                             (program ? QStringLiteral("固件 ") : QStringLiteral("配置文件 ")) + f.file +
                             QStringLiteral("？")))
        return false;
    return start(c, requestOf(program ? QStringLiteral("firmware.load-program")
                                      : QStringLiteral("firmware.load-configuration"),
                              f, true));
}

} // namespace

QString activeModeText(ActiveMode mode) {
    switch (mode) {
    case ActiveMode::Immediate:
        return QStringLiteral("activemode immediate");
    case ActiveMode::NextStartup:
        return QStringLiteral("activemode next-startup");
    case ActiveMode::Default:
        break;
    }
    return {};
}

const QList<OpSpec> &firmwareOperations() {
    static const QList<OpSpec> specs = {
        plainSpec(QStringLiteral("firmware.enter-diagnose"), QStringLiteral("调试模式"), QStringLiteral("diagnose\r\n\r\n")),
        loadSpec(true),
        loadSpec(false),
        plainSpec(QStringLiteral("firmware.load-info"), QStringLiteral("查看加载信息"),
                  QStringLiteral("display ont-load info\r\n\r\n\r\n")),
        {QStringLiteral("firmware.progress"),
         QStringLiteral("查看升级进度"),
         {{BoardP, QStringLiteral("ONT所在板卡"), FieldKind::Text, false},
          {PortP, QStringLiteral("端口(为空则所有端口)"), FieldKind::Text, false},
          {OntP, QStringLiteral("ONT(为空则所有ONT)"), FieldKind::Text, false}},
         false,
         [](OpEnv &env, const OpRequest &r, OpDone done) {
             runScriptOp(env.sink,
                         QStringLiteral("display ont-load select ") + targets(fieldsOf(r)) +
                             QStringLiteral("\r\n\r\n\r\n"),
                         [done](const OpResult &read) {
                             if (done) done(progressResult(read));
                         });
         }},
        plainSpec(QStringLiteral("firmware.stop"), QStringLiteral("停止升级"), QStringLiteral("ont-load stop\r\n\r\n")),
        plainSpec(QStringLiteral("firmware.leave-diagnose"), QStringLiteral("退出调试"), LeaveDiagnoseScript),
    };
    return specs;
}

bool runFirmwareAction(PageContext &c, FirmwareAction action, const FirmwareFields &fields) {
    switch (action) {
    case FirmwareAction::EnterDiagnose:
        return start(c, {QStringLiteral("firmware.enter-diagnose"), {}});
    case FirmwareAction::LoadProgram:
        return load(c, fields, true);
    case FirmwareAction::LoadConfiguration:
        return load(c, fields, false);
    case FirmwareAction::ShowLoadInfo:
        return start(c, {QStringLiteral("firmware.load-info"), {}});
    case FirmwareAction::ShowProgress:
        if (!acceptTyped(c.op, fields.board, QStringLiteral("ONT所在板卡")) ||
            !acceptTyped(c.op, fields.port, QStringLiteral("端口(为空则所有端口)")) ||
            !acceptTyped(c.op, fields.ont, QStringLiteral("ONT(为空则所有ONT)")))
            return false;
        return start(c, requestOf(QStringLiteral("firmware.progress"), fields));
    case FirmwareAction::StopLoad:
        return start(c, {QStringLiteral("firmware.stop"), {}});
    case FirmwareAction::LeaveDiagnose:
        return start(c, {QStringLiteral("firmware.leave-diagnose"), {}});
    }
    return false;
}

QString bareFileName(const QString &path) {
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

QStringList firmwareFileFilters() {
    // The captions are what the dialog shows; the patterns after them take either case.
    return {QStringLiteral("固件文件（*.bin） (*.bin *.BIN)"),
            QStringLiteral("配置文件（*.XML） (*.XML *.xml)")};
}

std::optional<QString> browseFirmwareFile(Operator &op, const QString &runDir) {
    const std::optional<QString> chosen =
        op.askOpenFile(QStringLiteral("浏览文件"), runDir, firmwareFileFilters());
    if (!chosen || chosen->isEmpty()) return std::nullopt;
    return bareFileName(*chosen);
}

} // namespace tw
