/*
 * Feeds raw OLT replies to ReplyHandlers and checks three things: what lands in the three
 * GridModels, what reaches its callbacks, and what it reports to the status bar. The Handlers
 * fixture builds one grid per listing and wires the handler's hooks to plain members. A test can
 * therefore read the last discovered key and the replies handed on for registration, and can
 * switch auto-registration off. Discovery takes QString text, while the ONT and version listings
 * take GBK bytes made with toGbk. Each test reuses one fixture across several calls, so later
 * expectations depend on what earlier calls left in the grids.
 */
#include "response/ReplyHandlers.h"
#include "common/Gbk.h"
#include "common/GridModel.h"
#include "common/SharedValues.h"

#include <gtest/gtest.h>

using namespace tw;

namespace {
// h is declared after the grids and shared values it is built from, since members are initialised
// in declaration order.
struct Handlers {
    GridModel list{ontListColumns()}, discovery{ontDiscoveryColumns()}, versions{ontVersionColumns()};
    SharedValues shared;
    ReplyHandlers h{list, discovery, versions, shared};
    // Starts non-empty so a test can tell a key reported as an empty QString from one never
    // reported at all.
    QString key = QStringLiteral("untouched");
    QStringList registered;
    // autoRegisterOn reads this on every call, so flipping it mid-test affects only the
    // discoveries after the flip.
    bool autoOn = true;
    Handlers() {
        h.discoveredKey = [this](const QString &k) { key = k; };
        h.autoRegisterOn = [this] { return autoOn; };
        h.autoRegister = [this](const QString &t) { registered << t; };
    }
};
// Two autofind entries split by a --- line: the first has a port and an SN with its bracketed
// form, the second only an SN, so parsing gives two rows.
const QString Found =
    QStringLiteral("   序列号 : 1\r\n   框/槽/端口 : 0/1/0\r\n   ONT SN : 4857544300000001 "
                   "(HWTC-00000001)\r\n   ---\r\n   序列号 : 2\r\n   ONT SN : 4857544300000002\r\n");
} // namespace

TEST(ReplyHandlers, DiscoveryFillsGridBoxesAndStartsRegistrationOnlyWhenOn) {
    Handlers t;
    t.shared.ponKindFlag = 1;
    // A stale row is added first, so a count of 2 rather than 3 shows that discovery replaces the
    // grid instead of appending.
    t.discovery.appendRow({QStringLiteral("stale")});
    t.h.discovery(Found);
    EXPECT_EQ(t.discovery.count(), 2);
    // Column 2 joins the SN and its bracketed form with the space dropped.
    EXPECT_EQ(t.discovery.cell(0, 2), QStringLiteral("4857544300000001(HWTC-00000001)"));
    EXPECT_EQ(t.key, QStringLiteral("4857544300000001"));
    // Registration is handed the whole reply text, not the parsed rows.
    EXPECT_EQ(t.registered, QStringList{Found});

    // A failure reply empties the grid and reports an empty key instead of leaving the previous
    // one.
    t.h.discovery(QStringLiteral("  失败：不存在自动发现的ONT\r\n"));
    EXPECT_EQ(t.discovery.count(), 0);
    EXPECT_EQ(t.key, QString());
    EXPECT_EQ(t.registered.size(), 1) << "nothing to register";

    // With auto-registration off, discovery still fills the grid but never calls autoRegister.
    t.autoOn = false;
    t.h.discovery(Found);
    EXPECT_EQ(t.registered.size(), 1);
}

TEST(ReplyHandlers, OntListIsCutBeforeParsing) {
    Handlers t;
    t.list.appendRow({QStringLiteral("old")});
    // The reply spells the port as "0/ 1/0"; the grid must hold it as "0/1/0", and the old row
    // must be gone.
    t.h.ontList(toGbk(u"  0/ 1/0    3  SN  激活  在线\r\n"));
    ASSERT_EQ(t.list.count(), 1);
    EXPECT_EQ(t.list.cell(0, 0), QStringLiteral("0/1/0"));
}

TEST(ReplyHandlers, VersionListOverwritesFromTheTopWithoutEmptyRows) {
    Handlers t;
    // The first reply fills three rows; the second has one row and no sixth field.
    t.h.versionList(toGbk(u"  0/ 1/0 0 HWTC A V1 x\r\n  0/ 1/0 1 HWTC B V2 y\r\n  0/ 1/1 2 HWTC C V3 z\r\n"));
    t.h.versionList(toGbk(u"  0/ 2/0 5 ZTEG D V9\r\n"));
    ASSERT_EQ(t.versions.count(), 3);
    // The second reply overwrites row 0 only, and its missing sixth field becomes an empty string
    // rather than dropping the row.
    EXPECT_EQ(t.versions.row(0), (QStringList{"0/2/0", "5", "ZTEG", "D", "V9", ""}));
    // Row 2 still holds the first reply's data, so the count stays 3.
    EXPECT_EQ(t.versions.cell(2, 1), QStringLiteral("2"));
}

// An empty grid is never a mystery: every listing tells the status bar what it came back with.
TEST(ReplyHandlers, ListingsReportWhatTheyFound) {
    Handlers t;
    QStringList told;
    // Collects every report in call order, so one list checks all the listings below.
    t.h.report = [&](const QString &m) { told << m; };
    t.h.ontList(
        toGbk(u"display ont info 0 1 0 all\r\n  0/ 1/0    0  4857544300000001  激活  在线  正常  匹配  否\r\n"
              u"MA5680T(config)#"));
    t.h.ontList(toGbk(u"display ont info 0 3 all\r\n  失败：该板不存在\r\n\r\nMA5680T(config)#"));
    t.h.ontList(toGbk(u"display ont info 0 1 5 all\r\n\r\nMA5680T(config)#"));
    t.shared.ponKindFlag = 1;
    t.h.discovery(Found);
    t.autoOn = false;
    t.h.discovery(QStringLiteral("display ont autofind all\r\n   不存在自动发现的ONT\r\n"));
    t.h.versionList(toGbk(u"display ont version 0 all\r\n  % 参数错误\r\nMA5680T(config)#"));
    EXPECT_EQ(told, (QStringList{"查询完成：共 1 个ONT", "查询失败：失败：该板不存在",
                                 "查询完成：没有找到ONT", "发现 2 个等待注册的ONT",
                                 "没有等待注册的ONT（自动发现列表为空）", "查询失败：% 参数错误"}));

    // A listing broken off by "中断命令" keeps its rows and never says it is complete.
    told.clear();
    // The cut variant parses the rows it got, here 2, and reports them as broken off rather than
    // complete.
    t.h.ontListCut(
        toGbk(u"display ont info 0 all\r\n  0/ 1/0    0  4857544300000001  激活  在线  正常  匹配  否\r\n"
              u"  0/ 1/0    1  4857544300000002  激活  在线  正常  匹配  否\r\n  \r\nMA5680T(config)#"));
    EXPECT_EQ(t.list.count(), 2);
    t.h.ontListCut(toGbk(u"display ont info 0 all\r\n\r\nMA5680T(config)#"));
    t.h.versionListCut(toGbk(u"display ont version 0 all\r\n  0/ 2/0 5 ZTEG D V9\r\nMA5680T(config)#"));
    EXPECT_EQ(told, (QStringList{"已中断：已收到 2 个ONT", "已中断：已收到 0 个ONT",
                                 "已中断：已收到 1 个ONT的版本"}));
}
