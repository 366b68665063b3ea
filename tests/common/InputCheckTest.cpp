/*
 * Tests the checks that stand between typed text and the CLI: acceptTyped and quotedWord for free
 * text, sendOrTell for sending, fieldProblem and acceptField for typed kinds, firstNonGbk for
 * encodability, and acceptList for comma lists. A refusal is expected to show exactly one box to
 * the ScriptedOperator, naming the field.
 */
#include "common/InputCheck.h"
#include "common/Gbk.h"
#include "TestDoubles.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tw;

TEST(InputCheck, TypedValuesThatWouldAddCliLinesAreRefused) {
    // quoted is also null for some accepted values. A value holding a double quote passes
    // acceptTyped but cannot become one quoted word.
    const struct {
        const char16_t *value;
        bool accepted;
        const char16_t *quoted; // as a one-word value; nullptr when refused
    } cases[] = {
        {u"", true, u"\"\""},
        {u"zhou 100-1", true, u"\"zhou 100-1\""},
        {u"机房\u3000一", true, u"\"机房\u3000一\""},
        {u"a\nb", false, nullptr},
        {u"a\r\nquit", false, nullptr},
        {u"tab\there", false, nullptr},
        {u"soh\x01x", false, nullptr},
        {u"esc\x1b[1D", false, nullptr},
        {u"del\x7f", false, nullptr},
        {u"c1\u0085", false, nullptr},
        {u"sep\u2028", false, nullptr},
        {u"say \"hi\"", true, nullptr},
        {u"OLT?", false, nullptr},   // the CLI's help key, even inside quotes
        {u"who？", true, u"\"who？\""}, // the full-width mark is plain text to the CLI
    };
    for (const auto &c : cases) {
        const QString value = QString::fromUtf16(c.value);
        SCOPED_TRACE(value.toStdString());
        test::ScriptedOperator op;
        // Control characters, line or paragraph separators and "?" are refused. The single box
        // must name the field in corner quotes.
        EXPECT_EQ(acceptTyped(op, value, QStringLiteral("ONT备注")), c.accepted);
        EXPECT_EQ(op.boxes.size(), c.accepted ? 0 : 1);
        if (!c.accepted) {
            EXPECT_TRUE(op.boxes[0].text.contains(QStringLiteral("“ONT备注”")));
        }

        // A separate operator, so quotedWord's box count is not mixed with acceptTyped's.
        test::ScriptedOperator quoting;
        const std::optional<QString> word = quotedWord(quoting, value, QStringLiteral("ONT备注"));
        EXPECT_EQ(word.has_value(), c.quoted != nullptr);
        if (word) {
            EXPECT_EQ(*word, QString::fromUtf16(c.quoted));
        }
        EXPECT_EQ(quoting.boxes.size(), word ? 0 : 1);
    }
    test::ScriptedOperator op;
    // An embedded NUL character is refused like the other control characters.
    EXPECT_FALSE(acceptTyped(op, QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("x")));
}

TEST(InputCheck, AFailedSendTellsTheOperatorOnce) {
    test::ScriptedOperator op;
    test::RecordingSink sink;
    EXPECT_TRUE(sendOrTell(sink, op, QStringLiteral("display board 0\r\n")));
    EXPECT_TRUE(op.boxes.isEmpty());
    sink.connected = false;
    // After disconnecting, the same send fails and shows the not-connected notice with an error
    // icon. The write count stays at one, from the first call.
    EXPECT_FALSE(sendOrTell(sink, op, QStringLiteral("display board 0\r\n")));
    ASSERT_EQ(op.boxes.size(), 1);
    EXPECT_EQ(op.boxes[0].text, NotConnectedNotice);
    EXPECT_EQ(op.boxes[0].icon, BoxIcon::Error);
    EXPECT_EQ(sink.writes.size(), 1);
}

namespace {

// good values must make fieldProblem return an empty string; each bad value must be refused by
// acceptField with one box.
struct KindCase {
    FieldKind kind;
    std::vector<const char16_t *> good, bad;
};

// Good values go through fieldProblem, which needs no operator. Bad ones go through acceptField,
// whose notice must start with the quoted field name and say the command was not sent.
void expectKind(const KindCase &c) {
    for (const char16_t *v : c.good) {
        const QString value = QString::fromUtf16(v);
        EXPECT_EQ(fieldProblem(value, QStringLiteral("字段"), c.kind), QString()) << value.toStdString();
    }
    for (const char16_t *v : c.bad) {
        const QString value = QString::fromUtf16(v);
        test::ScriptedOperator op;
        EXPECT_FALSE(acceptField(op, value, QStringLiteral("字段"), c.kind)) << value.toStdString();
        ASSERT_EQ(op.boxes.size(), 1) << value.toStdString();
        EXPECT_TRUE(op.boxes[0].text.startsWith(QStringLiteral("“字段”"))) << "the notice names the field";
        EXPECT_TRUE(op.boxes[0].text.contains(QStringLiteral("命令没有发送")));
    }
}

} // namespace

// Numbers as the CLI takes them: digits only, inside the command's range, edges included.
TEST(InputCheck, NumbersHoldTheCliRanges) {
    // Edges on both sides, e.g. Vlan takes 1 and 4094 but refuses 0 and 4095. Signs, decimals,
    // blanks, full-width digits and values too long to fit any integer are refused. DbaProfileId
    // starts at 1 and SaveInterval at 10.
    const KindCase cases[] = {
        {FieldKind::Vlan, {u"1", u"100", u"4094"}, {u"", u"0", u"4095", u"abc", u"1 2", u"-1", u"+5", u"1.5", u"１０"}},
        {FieldKind::Frame, {u"0", u"7"}, {u"8", u"", u"0 "}},
        {FieldKind::Slot, {u"0", u"22"}, {u"23", u"1/2"}},
        {FieldKind::Port, {u"0", u"15"}, {u"16", u"x"}},
        {FieldKind::OntId, {u"0", u"127"}, {u"128", u"", u"5\u30006"}},
        {FieldKind::ProfileId, {u"0", u"8192"}, {u"8193", u"1 2", u""}},
        {FieldKind::DbaProfileId, {u"1", u"512"}, {u"0", u"513"}},
        {FieldKind::ServicePort, {u"0", u"65535"}, {u"65536", u"111 112", u"99999999999999999999"}},
        {FieldKind::GemPort, {u"0", u"1023"}, {u"1024"}},
        {FieldKind::Number, {u"0", u"999999999"}, {u"", u"1000000000", u"1e3"}},
        {FieldKind::IdleMinutes, {u"0", u"35791"}, {u"35792", u"10 0"}},
        {FieldKind::SaveInterval, {u"10", u"10080"}, {u"9", u"10081"}},
    };
    for (const KindCase &c : cases) {
        // The kind is traced as its integer value.
        SCOPED_TRACE(int(c.kind));
        expectKind(c);
    }
}

// One CLI word each: no blank (half- or full-width), no quote, within the length the OLT takes.
TEST(InputCheck, TokensAreOneWordOfTheirShape) {
    // Shapes shown by the cases: a serial is 16 hex digits or four letters, a dash and eight hex
    // digits, so 15 or 17 digits fail. A Mac is three dash-joined groups of four hex digits. Loid
    // allows up to 24 characters, OntPassword up to 10. A VlanSpan needs its low end no higher
    // than its high end, each a valid VLAN, so "0-3" fails. ClockTime needs two digits per part,
    // and Period is a number of at least 1.
    const KindCase cases[] = {
        {FieldKind::Serial,
         {u"4857544300000001", u"485754430a1b2c3d", u"HWTC-0000ABCD"},
         {u"", u"HWTC 1234", u"485754430000001", u"48575443000000012", u"4857544300000G01", u"HWTC-0000ABC"}},
        {FieldKind::Mac, {u"00E0-FC00-0001", u"00e0-fc00-000a"}, {u"00E0FC000001", u"00E0-FC00-00 1", u"00E0-FC00-000G"}},
        {FieldKind::Loid, {u"a", u"loid-0001", u"123456789012345678901234"}, {u"", u"a b", u"1234567890123456789012345", u"a\"b"}},
        {FieldKind::OntPassword, {u"1", u"1234567890"}, {u"", u"12345678901", u"pa ss"}},
        {FieldKind::Word, {u"OLT-东区", u"x"}, {u"", u"OLT 1", u"OLT\u30001", u"\"q\""}},
        {FieldKind::Board, {u"0/1", u"7/22"}, {u"0/23", u"0 1", u"0/1/0", u"/1", u"0/"}},
        {FieldKind::PortRef, {u"0/19/0", u"0/1/15"}, {u"0/19", u"0/1/16"}},
        {FieldKind::Ipv4, {u"192.168.1.1", u"0.0.0.0", u"255.255.255.0"}, {u"256.1.1.1", u"1.2.3", u"1.2.3.4 ", u"a.b.c.d"}},
        {FieldKind::VlanSpan, {u"200", u"200-202", u"5-5"}, {u"202-200", u"200-", u"0-3", u"200 202"}},
        {FieldKind::ClockTime, {u"00:00:00", u"23:59:59"}, {u"24:00:00", u"3:00:00", u"03:00", u"03:60:00"}},
        {FieldKind::Period, {u"1", u"1.5", u"60"}, {u"", u"0", u"0.5", u"abc", u"1 ", u"-2"}},
    };
    for (const KindCase &c : cases) {
        SCOPED_TRACE(int(c.kind));
        expectKind(c);
    }
}

// Text the encoder cannot map would go out as "?", which the CLI reads as its help key: every kind
// refuses it, and names the character.
TEST(InputCheck, TextGbkCannotEncodeIsRefused) {
    // Returns -1 when every character encodes, or else the index of the first one that does not.
    // The emoji is at index 3 as the start of its surrogate pair.
    EXPECT_EQ(firstNonGbk(QStringLiteral("机房 A-1\u3000·")), -1);
    EXPECT_EQ(firstNonGbk(QStringLiteral("OLT😀")), 3);
    EXPECT_EQ(firstNonGbk(QStringLiteral("a\u0628")), 1) << "Arabic has no GBK code";
    EXPECT_EQ(firstNonGbk(QStringLiteral("?")), -1) << "a question mark typed as such is itself";
    // Text and Word both give the same notice, which quotes the offending character.
    for (const FieldKind kind : {FieldKind::Text, FieldKind::Word}) {
        test::ScriptedOperator op;
        EXPECT_FALSE(acceptField(op, QStringLiteral("OLT😀"), QStringLiteral("系统更名"), kind));
        ASSERT_EQ(op.boxes.size(), 1);
        EXPECT_EQ(op.boxes[0].text,
                  QStringLiteral("“系统更名”中含有OLT不能接收的字符“😀”，命令没有发送！请删除后重试。"));
    }
    test::ScriptedOperator op;
    // The same operator is reused: the refused Arabic word adds one box, and the encodable text
    // that follows is accepted.
    EXPECT_FALSE(quotedWord(op, QStringLiteral("\u0628\u0627\u0628"), QStringLiteral("备注")).has_value());
    EXPECT_TRUE(acceptField(op, QStringLiteral("机房一"), QStringLiteral("备注"), FieldKind::Text));
}

TEST(InputCheck, ListsCheckEveryPiece) {
    test::ScriptedOperator op;
    // A full-width comma splits like an ASCII one. Pieces keep their typed blanks, so the third is
    // " 102".
    EXPECT_EQ(acceptList(op, QStringLiteral("100，101, 102"), QStringLiteral("索引ID"), FieldKind::ServicePort),
              (QStringList{"100", "101", " 102"}))
        << "pieces stay as typed; blanks beside a comma are allowed";
    EXPECT_TRUE(op.boxes.isEmpty());
    // Blanks and a comma alone give an empty list.
    EXPECT_EQ(acceptList(op, QStringLiteral(" , "), QStringLiteral("GemPort"), FieldKind::GemPort), QStringList())
        << "no piece: the caller decides whether that is fine";
    for (const char *bad : {"111 112", "100,abc", "100,70000", "1,\n2"}) {
        test::ScriptedOperator refused;
        // A blank inside a piece, a non-number, an out-of-range value or a line break each refuses
        // the whole list with one box.
        EXPECT_FALSE(acceptList(refused, QString::fromUtf8(bad), QStringLiteral("索引ID"), FieldKind::ServicePort))
            << bad;
        EXPECT_EQ(refused.boxes.size(), 1) << bad;
    }
}
