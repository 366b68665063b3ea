#include "ont/OntAttributes.h"

#include "common/InputCheck.h"
#include "common/Operator.h"

namespace tw {

namespace {

struct Change {
    const char16_t *name;
    const char16_t *caption;
    const char16_t *prompt;
    const char16_t *title;
    const char16_t *initial;
    const char16_t *keyword; // after "ont modify p N "
    const char16_t *closing; // the lines after the value's line end
    const char16_t *log;     // %V: the new value
    const char16_t *notice;  // before the common "请等待…" ending
    FieldKind kind;          // Text: one CLI word only in double quotes
};

// After an SN, LOID or password change the OLT asks which way to apply it; "1" answers that.
const Change Changes[] = {
    {u"ont.set-line-profile", u"修改ONT线路模板编号", u"ONT线路模板编号 <0,8192> ", u"线路模板编号", u"1",
     u"ont-lineprofile-id", u"\r\nquit\r\n",
     u"   修改ONT线路模板编号命令已发送，编号：%N 序列号：%S  新线路模板编号：%V",
     u"修改ONT线路模板编号命令已发送，", FieldKind::ProfileId},
    {u"ont.set-service-profile", u"修改ONT业务模板编号", u"ONT业务模板编号 <0,8192> ", u"业务模板编号", u"1",
     u"ont-srvprofile-id", u"\r\nquit\r\n",
     u"   修改ONT业务模板编号命令已发送，编号：%N 序列号：%S  新业务模板编号：%V",
     u"修改ONT业务模板编号命令已发送，", FieldKind::ProfileId},
    {u"ont.set-serial", u"修改ONT序列号(SN)",
     u"ONT序列号,格式必须为<XXXXXXXXXXXXXX>,<XXXXXXXXXXXXXXXX>或<XXXX-XXXXXXXX>", u"ONT序列号", u"", u"sn",
     u"\r\n1\r\nquit\r\n", u"   修改ONT序列号命令已发送，编号：%N 原序列号：%S  新序列号：%V",
     u"修改ONT序列号命令已发送，", FieldKind::Serial},
    {u"ont.set-loid", u"修改ONT逻辑标识(LOID)", u"逻辑标识", u"LOID", u"", u"loid", u"\r\n1\r\nquit\r\n",
     u"   修改ONT逻辑标识命令已发送，编号：%N 原列号：%S  新逻辑标识：%V", u"修改ONT逻辑标识命令已发送，",
     FieldKind::Loid},
    {u"ont.set-password", u"修改ONT密码(PASSWORD)", u"ONT密码", u"PASSWORD", u"", u"password",
     u"\r\n1\r\nquit\r\n", u"   修改ONT密码命令已发送，编号：%N 原序列号：%S  新密码：%V",
     u"修改ONT密码命令已发送，", FieldKind::OntPassword},
    {u"ont.set-description", u"修改ONT备注", u"ONT描述信息", u"ONT备注", u"", u"desc", u"\r\nquit\r\n",
     u"   修改ONT备注命令已发送，编号：%N 序列号：%S  新备注：%V", u"修改ONT备注命令已发送，",
     FieldKind::Text},
};

QString text(const char16_t *s) {
    return QString::fromUtf16(s);
}

const QString ValueParam = QStringLiteral("value");

OpSpec changeSpec(const Change &ch) {
    // A description may be empty (it clears the ONT's); every other value is needed.
    const OpParam value{ValueParam, text(ch.title), ch.kind, ch.kind != FieldKind::Text};
    return {text(ch.name),
            text(ch.caption),
            {ontparam::kind(), ontparam::port(), ontparam::ont(), value},
            false,
            withKind([&ch](OpEnv &env, const OpRequest &r, PonKind kind, OpDone done) {
                QString v = r[ValueParam];
                if (ch.kind == FieldKind::Text) {
                    // One CLI word only in double quotes, which nothing inside may close.
                    if (v.contains(u'"')) {
                        if (done)
                            done(
                                OpResult::invalid(QStringLiteral("“") + text(ch.title) +
                                                  QStringLiteral("”中不能含有双引号（\"），命令没有发送！")));
                        return;
                    }
                    v = u'"' + v + u'"';
                }
                const OntRef o = requestOnt(r);
                runScriptOp(env.sink,
                            QStringLiteral("interface ") + kindWord(kind) + u' ' + o.board() +
                                QStringLiteral("\r\nont modify ") + o.portNumber() + u' ' + o.id + u' ' +
                                text(ch.keyword) + u' ' + v + QStringLiteral("\r\n") + text(ch.closing),
                            std::move(done));
            })};
}

bool change(const Change &ch, PageContext &c, const OntRef &o) {
    if (!acceptRow(c, o, true)) return false;
    if (!c.op.askYesNo(fillRow(u"确实要修改 框/槽/端口：%P 编号：%N\r\n序列号：%S  的ONT设备？", o)))
        return false;
    const QString title = text(ch.title);
    const std::optional<QString> typed = c.op.askText(text(ch.prompt), title, text(ch.initial));
    if (!typed) return false;
    // A description with blanks is one word only in double quotes; the others are sent as typed.
    const bool fits = ch.kind == FieldKind::Text ? quotedWord(c.op, *typed, title).has_value()
                                                 : acceptField(c.op, *typed, title, ch.kind);
    if (!fits) return false;
    const std::optional<PonKind> kind = askPonKind(c, o.board());
    if (!kind) return false;
    OpRequest request{text(ch.name), ontParams(*kind, o), true};
    request.params.insert(ValueParam, *typed);
    // The log keeps the value as typed (operators audit LOID and password changes with it).
    return runAndTell(c, ontSpec(request.name), request, fillRow(ch.log, o, *typed),
                      requeryNotice(text(ch.notice)));
}

} // namespace

const QList<OpSpec> &attributeSpecs() {
    static const QList<OpSpec> specs = [] {
        QList<OpSpec> out;
        for (const Change &ch : Changes)
            out.append(changeSpec(ch));
        return out;
    }();
    return specs;
}

const QList<OntMenuOperation> &attributeOperations() {
    static const QList<OntMenuOperation> all = [] {
        QList<OntMenuOperation> ops;
        for (const Change &ch : Changes)
            ops.append({ch.caption, [&ch](PageContext &c, const OntRef &o) { return change(ch, c, o); }});
        return ops;
    }();
    return all;
}

} // namespace tw
