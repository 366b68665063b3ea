// The ONT operations run by name with no window: a request in, the bytes and a typed result out.
#include "ont/OntRequests.h"
#include "OntMenuFlows.h"
#include "common/InputCheck.h"
#include "ont/OntLifecycle.h"

#include <QSet>

using namespace tw;
using namespace tw::test;

namespace {

// What one request produced: the lines the sink received and the result handed to the callback.
// The result stays empty if the callback never ran.
struct Ran {
    QStringList writes;
    std::optional<OpResult> result;
};

// Looks up the operation by name and runs it against the flow's sink, settings and shared state.
// It collects the writes once the run returns. An unknown name fails the test and returns an empty
// Ran.
Ran runRequest(const OpRequest &r, PageFlow &f) {
    OpEnv env{f.sink, f.settings, f.shared};
    Ran out;
    const OpSpec *spec = ontOperation(r.name);
    EXPECT_NE(spec, nullptr) << r.name.toStdString();
    if (!spec) return out;
    runOperation(env, *spec, r, [&out](const OpResult &result) { out.result = result; });
    out.writes = f.writes();
    return out;
}

// Builds a request from text pairs. confirmed defaults to true, so only the confirmation case has
// to pass false.
OpRequest request(const char *name, std::initializer_list<std::pair<const char *, const char *>> params,
                  bool confirmed = true) {
    OpRequest r{QString::fromUtf8(name), {}, confirmed};
    for (const auto &[k, v] : params)
        r.params.insert(QString::fromUtf8(k), QString::fromUtf8(v));
    return r;
}

} // namespace

// Requests find their operation by name, so every name must carry the "ont." prefix and appear
// exactly once.
TEST(OntRequests, EachOperationHasItsOwnName) {
    QSet<QString> names;
    for (const OpSpec &s : ontOperations()) {
        EXPECT_TRUE(s.name.startsWith(QStringLiteral("ont."))) << s.name.toStdString();
        EXPECT_FALSE(names.contains(s.name)) << s.name.toStdString();
        names.insert(s.name);
    }
}

// What a request is checked for before anything goes: its values to their CLI type (a "?" is the CLI's
// help key), the PON kind, the confirmation of what destroys.
TEST(OntRequests, ARequestThatDoesNotHoldSendsNothing) {
    // Each case breaks one rule. The result must be Invalid, with the refusal's opening words in
    // oltText and no bytes written.
    const struct {
        OpRequest request;
        const char *problem; // the start of the refusal
    } cases[] = {
        {request("ont.set-loid", {{"kind", "gpon"}, {"port", "0/1/0"}, {"ont", "3"}, {"value", "a?b"}}),
         "“LOID”中含有“?”"},
        {request("ont.set-description",
                 {{"kind", "gpon"}, {"port", "0/1/0"}, {"ont", "3"}, {"value", "say \"hi\""}}),
         "“ONT备注”中不能含有双引号"},
        {request("ont.activate", {{"kind", "xpon"}, {"port", "0/1/0"}, {"ont", "3"}}),
         "“PON类型”应为 gpon 或 epon"},
        {request("ont.deactivate", {{"kind", "gpon"}, {"port", "0/1/0"}, {"ont", "3"}}, false),
         "“停用当前选定ONT”需要确认"},
        {request("ont.delete", {{"kind", "gpon"}, {"port", "0/1/0"}, {"ont", "3"}, {"gemports", "1,x"}}),
         "“GemPort”应为0到1023"},
        {request("ont.delete-port", {{"kind", "gpon"}, {"port", "0/1/0\r\nquit"}}),
         "“框/槽/端口”中含有换行符"},
        {request("ont.search", {{"by", "sn"}, {"value", "a b"}}), "“查询参数”应为16位十六进制数字"},
        {request("ont.delete-flows-by-index", {{"indexes", "100,1?"}}), "“索引ID”中含有“?”"},
    };
    // A fresh PageFlow for each case keeps writes and boxes from one case out of the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request.name.toStdString());
        PageFlow f;
        const Ran run = runRequest(c.request, f);
        EXPECT_TRUE(run.writes.isEmpty());
        ASSERT_TRUE(run.result);
        EXPECT_EQ(run.result->status, OpStatus::Invalid);
        EXPECT_TRUE(run.result->oltText.startsWith(QString::fromUtf8(c.problem)))
            << run.result->oltText.toStdString();
    }
}

// Each case lists its scripts in send order. ont.delete-board with multicast on sends the
// multicast cleanup, then the service-port removal, then the sixteen deletes: three writes.
TEST(OntRequests, ARequestBuildsTheScriptsTheMenusSend) {
    const struct {
        OpRequest request;
        QStringList writes;
    } cases[] = {
        {request("ont.set-description",
                 {{"kind", "epon"}, {"port", "0/3/1"}, {"ont", "2"}, {"value", "room 1"}}),
         {"interface epon 0/3\r\nont modify 1 2 desc \"room 1\"\r\n\r\nquit\r\n"}},
        {request("ont.reset-board", {{"kind", "gpon"}, {"board", "0/11"}}),
         {boardLines("interface gpon 0/11\r\n", "ont reset", "y\r\n")}},
        {request("ont.delete-board", {{"kind", "epon"}, {"board", "0/3"}, {"multicast", "on"}}),
         {"btv\r\nigmp user delete slot 0/3\r\ny\r\n\r\nquit\r\n", "undo service-port board 0/3\r\n\r\ny\r\n",
          boardLines("interface epon 0/3\r\n", "ont delete", "y\r\n")}},
        {request("ont.show-optical", {{"kind", "gpon"}, {"port", "0/1/0"}, {"ont", "3"}}),
         {"interface gpon 0/1\r\ndisplay ont optical-info 0 3\r\n     \r\nquit\r\n"}},
        {request("ont.search", {{"by", "desc"}, {"value", "lobby"}}), {"display ont info by-desc lobby\r\n"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request.name.toStdString());
        PageFlow f;
        const Ran run = runRequest(c.request, f);
        EXPECT_EQ(run.writes, c.writes);
        ASSERT_TRUE(run.result);
        EXPECT_EQ(run.result->status, OpStatus::Done);
    }

    // A listing comes back as rows and as the OLT's text.
    PageFlow f;
    // Holding the run means the callback fires only when sink.answer hands over the OLT's rows,
    // the way a live listing arrives.
    f.sink.holdRuns = true;
    std::optional<OpResult> listed;
    OpEnv env{f.sink, f.settings, f.shared};
    runOperation(env, *ontOperation(QStringLiteral("ont.list-port")),
                 request("ont.list-port", {{"frame", "0"}, {"slot", "1"}, {"port", "0"}}),
                 [&](const OpResult &r) { listed = r; });
    const QString rows =
        QStringLiteral("  0/ 1/0    0  48575443000000A0  激活     在线  正常   match    no\r\n"
                       "  0/ 1/0    1  48575443000000A1  激活     离线  初始   initial  no\r\n");
    f.sink.answer({{QStringLiteral("display ont info"), rows}});
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->status, OpStatus::Done);
    ASSERT_EQ(listed->rows.size(), 2);
    // The port "0/ 1/0" as the OLT prints it comes back as "0/1/0", with the ONT id and serial in
    // the next two columns.
    EXPECT_EQ(listed->rows[1].mid(0, 3), (QStringList{"0/1/0", "1", "48575443000000A1"}));
    // Along with the parsed rows, the raw answer comes back under the key "text".
    EXPECT_TRUE(listed->values.value(QStringLiteral("text")).contains(QStringLiteral("48575443000000A0")));
}
