#pragma once
// Fixed texts of the OLT's CLI that the connection looks for, and the fixed answers it sends.

#include <QByteArray>
#include <QString>

namespace tw::olt {

// Byte patterns of the received stream.
inline const QByteArray CursorBack = QByteArrayLiteral(" \x1b[1D");
inline const QByteArray EscapeStart = QByteArrayLiteral("\x1b[");
inline const QByteArray BellSpace = QByteArrayLiteral("\x07 ");
inline const QByteArray Banner = QByteArrayLiteral("\r\n  Huawei Integrated Access Software.");
inline const QByteArray LoginRejected = QByteArrayLiteral("\r\n  Username or password invalid.");
inline const QByteArray TestUserPrompt = QByteArrayLiteral("\r\n>>User name:");
inline const QByteArray EndOfOutput = QByteArrayLiteral("(config)#");
// The diagnose view (ONT loading) ends its outputs with its own prompt.
inline const QByteArray DiagnoseEndOfOutput = QByteArrayLiteral("(diagnose)%%");
// The paging prompt is built from its text: its bytes are GBK.
QByteArray pagingPrompt();
// The same prompt in the English CLI mode (before "switch language-mode", or after it again).
inline const QByteArray EnglishPagingPrompt = QByteArrayLiteral("---- More ( Press 'Q' to break ) ----");
// The page key (one byte, one key: a pager never leaves half of it for the command line) and the
// key that ends the output at its pager.
inline const QByteArray PageKey = QByteArrayLiteral(" ");
inline const QByteArray PagerBreakKey = QByteArrayLiteral("q");

// Texts searched in a chunk's text.
inline const QString UserNamePrompt = QStringLiteral("User name");
inline const QString PasswordPrompt = QStringLiteral("User password");
inline const QString IdleNotice = QStringLiteral("请重建连接后登录");
inline const QString WrongBoardType = QStringLiteral("单板类型错误");
inline const QString NoSuchBoard = QStringLiteral("该板不存在");
// The same failures as the English CLI mode prints them.
inline const QString WrongBoardTypeEnglish = QStringLiteral("The board type is wrong");
inline const QString NoSuchBoardEnglish = QStringLiteral("The board does not exist");

// Answers.
// After the password's line: paced like any script, so none of it is typed ahead into the banner.
inline const QString PostLogin = QStringLiteral("\r\nQ\r\n\r\nenable\r\nconfig\r\nswitch language-mode\r\n\r\n");
inline const QString BackToConfig = QStringLiteral("config\r\n\r\n");
inline const QString LineEnd = QStringLiteral("\r\n");
inline const QString Logout = QStringLiteral("quit\r\nquit\r\ny\r\n");
// Back to configuration mode from the privileged prompt, and what the console says about it.
inline const QString RestoreConfiguration = QStringLiteral("config\r\n");
inline const QString RestoreConfigurationNote =
    QStringLiteral("\r\n[控制台] 命令行停在了特权模式，已自动发送 config 回到配置模式。\r\n");
inline const QString TestLogout = QStringLiteral("quit\r\ny\r\n\r\n\r\n");
// Typed to end whatever the CLI is doing: an output, a question, a command still running.
inline const QString BreakKey = QStringLiteral("Q\r\n");
// A line got no answer in time: the CLI is in an unknown state until it is back at a prompt.
inline const QString ResyncNote =
    QStringLiteral("\r\n[控制台] 命令超时未应答，已自动发送中断键，等待命令行回到提示符。\r\n");
// Why a script ended early: the operator broke it off; the CLI did not come back after a time-out.
inline const QString OperatorBreakReason = QStringLiteral("已中断");
inline const QString NoPromptReason = QStringLiteral("OLT命令行无应答");

// Boxes and log lines.
inline const QString ErrorTitle = QStringLiteral("错误");
inline const QString LoginRejectedBox = QStringLiteral("用户名或密码不正确，或该用户已在其他地方登录！");
inline const QString DisconnectRefused =
    QStringLiteral("您已开启超时自动重连功能，此功能无效，请关闭后再试！");
inline const QString DisconnectLogLine = QStringLiteral("   手动与OLT断开连接！");
inline const QString TestBadAddress = QStringLiteral("IP地址或端口不正确！");
inline const QString TestSucceeded = QStringLiteral("测试连接成功！");
inline const QString TestRejected = QStringLiteral("用户名或密码不正确！");

} // namespace tw::olt
