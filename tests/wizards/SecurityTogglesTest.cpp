/*
 * Checks the security toggle table against a fixed list of captions, setting keys and the exact
 * lines sent for on and off. It also checks how applySecurityToggle behaves on a connected sink, a
 * disconnected one and one that refuses. Each case runs in a fresh PageFlow, and the assertions
 * read that flow's settings, written lines and boxes after the call.
 */
#include "wizards/SecurityToggles.h"
#include "Flow.h"
#include "common/InputCheck.h"

#include <gtest/gtest.h>

using namespace tw;
using namespace tw::test;

TEST(SecurityToggles, EachBoxSendsItsLineAndStoresItsKeyOnlyWhenSent) {
    const struct {
        const char *caption, *key, *on, *off;
    } expected[] = {
        {"IP优化全局", "IP优化全局", "security anti-ipattack enable\r\n",
         "security anti-ipattack disable\r\n"},
        {"防御IP欺骗", "防御IP欺骗", "security anti-ipspoofing enable\r\n",
         "security anti-ipspoofing disable\r\n"},
        {"防御MAC漂移", "防御MAC漂移", "security anti-macduplicate enable\r\n",
         "security anti-macduplicate disable\r\n"},
        {"防御MAC欺骗", "防御MAC欺骗", "security anti-macspoofing enable\r\n",
         "security anti-macspoofing disable\r\n"},
        {"防御DOS攻击", "防御DOS攻击", "security anti-dos enable\r\n", "security anti-dos disable\r\ny\r\n"},
        {"防御ICMP攻击", "防御ICMP攻击", "security anti-icmpattack enable\r\n",
         "security anti-icmpattack disable\r\n"},
        {"防御环路功能", "防御环路", "ring check enable\r\n", "ring check disable\r\ny\r\n"},
        {"防御IPV6欺骗", "防御IPV6欺骗", "security anti-ipv6spoofing enable\r\n",
         "security anti-ipv6spoofing disable\r\ny\r\n"},
    };
    // The sizes are compared first so that the index loop below cannot run past either array.
    ASSERT_EQ(std::size(SecurityToggles), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const SecurityToggle &t = SecurityToggles[i];
        const auto &e = expected[i];
        SCOPED_TRACE(e.caption);
        EXPECT_EQ(QString::fromUtf16(t.caption), QString::fromUtf8(e.caption));
        // The key comes from settings::other, so it can differ from the caption, as the ring-check
        // row shows.
        const Setting key = settings::other(t.key);
        EXPECT_EQ(key.key, QString::fromUtf8(e.key));

        PageFlow f;
        // On and then off in the same flow: the store ends on 假, and both lines show up in the
        // order they were written.
        EXPECT_TRUE(applySecurityToggle(f.context, t, true));
        EXPECT_EQ(f.settings.read(key), QStringLiteral("真"));
        EXPECT_TRUE(applySecurityToggle(f.context, t, false));
        EXPECT_EQ(f.settings.read(key), QStringLiteral("假"));
        EXPECT_EQ(f.writes(), (QStringList{QString::fromUtf8(e.on), QString::fromUtf8(e.off)}));
        EXPECT_TRUE(f.op.boxes.isEmpty()) << "no question, no notice";
        EXPECT_EQ(f.logText(), QString());

        // With a disconnected sink the toggle returns false and stores nothing, and the only
        // visible result is the not-connected notice.
        PageFlow lost;
        lost.sink.connected = false;
        EXPECT_FALSE(applySecurityToggle(lost.context, t, true));
        EXPECT_EQ(lost.settings.read(key), QString()) << "nothing stored for a switch the OLT never got";
        EXPECT_EQ(lost.lastBox(), NotConnectedNotice);
    }
}

// A switch the OLT refused is not stored, is told in the OLT's words, and its box is told to go
// back; its "y" is not sent after the refusal.
TEST(SecurityToggles, ARefusedSwitchIsNotStored) {
    // Index 4 is the anti-dos row, whose off line ends with a "y" answer.
    const SecurityToggle &dos = SecurityToggles[4];
    PageFlow f;
    // holdRuns keeps the script queued until answer is called, so the callback must not fire
    // before then.
    f.sink.holdRuns = true;
    std::optional<bool> took;
    ASSERT_TRUE(applySecurityToggle(f.context, dos, false, [&](bool t) { took = t; }));
    EXPECT_TRUE(f.sink.held.front().options.stopAtFailure);
    EXPECT_FALSE(took.has_value()) << "nothing settled before the answer";
    // The first command is answered with a Parameter error line, which makes the callback get
    // false and leaves the key unstored.
    f.sink.answer({{QStringLiteral("security anti-dos"), QStringLiteral("  % Parameter error\r\n")}});
    EXPECT_EQ(took, false);
    EXPECT_EQ(f.settings.read(settings::other(dos.key)), QString());
    EXPECT_EQ(f.lastBox(), QStringLiteral("命令未完成：OLT拒绝：% Parameter error"));

    // The same box switched on and answered cleanly stores 真, so an earlier refusal does not block
    // a later success.
    ASSERT_TRUE(applySecurityToggle(f.context, dos, true, [&](bool t) { took = t; }));
    f.sink.answer();
    EXPECT_EQ(took, true);
    EXPECT_EQ(f.settings.read(settings::other(dos.key)), QStringLiteral("真"));
}
