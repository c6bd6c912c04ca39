/*
 * Turns the raw argument vector into a CommandLine: either an exit code, with its message already
 * printed, or the file to open and the arguments Qt may see. The arguments are decoded to text for
 * the parser, and a FILE it finds is matched back to its original bytes and made absolute. The
 * options in kQtOptions are registered with the parser and later rebuilt from its results. When
 * exitCode is set, file is still empty and qtArguments holds only the program name, so a caller
 * tests exitCode first.
 */
#include "app/command_line.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include "platform/dos/dos_path.h"
#include "quintl/app_info.h"

namespace app {

namespace {

constexpr int kUsageError = 2;

// Qt's own options that may stay: they choose where the window appears, not how it looks.
struct QtOption {
    const char* name;
    bool takesValue;
    const char* description;  // null: not shown in --help
};
// takesValue decides whether the parser consumes the next argument: in "-display :1 A.INI" the
// value is :1 and FILE is A.INI, while in "-sync A.INI" nothing is consumed and A.INI stays the
// FILE.
constexpr QtOption kQtOptions[] = {
    {"platform", true, "The Qt platform plugin to use (xcb, wayland, offscreen...)."},
    {"display", true, "The X display to use."},
    {"platformpluginpath", true, nullptr},
    {"plugin", true, nullptr},
    {"session", true, nullptr},
    {"sync", false, nullptr},
    {"nograb", false, nullptr},
    {"dograb", false, nullptr},
};

void Print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

// The argument in its own bytes: a file name need not be valid in the locale's encoding, and
// the decoded text would name another file.
QByteArray RawArgument(int argc, char** argv, const QString& decoded) {
    // Skips the program name; of several arguments that decode to the same text, the first one's
    // bytes are taken.
    for (int i = 1; i < argc; ++i) {
        if (QString::fromLocal8Bit(argv[i]) == decoded) {
            return QByteArray(argv[i]);
        }
    }
    return decoded.toLocal8Bit();
}

// The name may be handed to a running copy with another working directory, so a relative one is
// resolved here. A DOS path stays as typed, and a name that cannot be resolved is returned
// unchanged.
QByteArray Absolute(const QByteArray& file) {
    if (IsDosPathForm(file) || file.startsWith('/')) {
        return file;
    }
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file.toStdString(), ec);
    return ec ? file : QByteArray::fromStdString(absolute.string());
}

}  // namespace

bool IsDosPathForm(const QByteArray& file) {
    return platform::dos::IsDriveQualified(std::string_view(file.constData(), file.size()));
}

CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine result;
    result.qtArguments.emplace_back(argc > 0 ? argv[0] : "quintl");

    // The parser needs an application object for the program's name; this one needs no
    // display and is gone before the window system starts.
    int coreArgc = 1;
    char* coreArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("quintl"), nullptr};
    QCoreApplication core(coreArgc, coreArgv);

    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }

    QCommandLineParser parser;
    // Qt writes its options with one dash ("-platform offscreen"); so may the user.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("INI Quintell, an editor for Windows .INI files.\n\n"
                       "FILE is a host path, or a DOS path such as C:\\WINDOWS\\WIN.INI.\n"
                       "When a copy of the program is running, it opens FILE."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and end."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and end."));
    parser.addOption(help);
    parser.addOption(version);
    for (const QtOption& qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.takesValue) {
            option.setValueName(QStringLiteral("value"));
        }
        if (qt.description != nullptr) {
            option.setDescription(QString::fromLatin1(qt.description));
        } else {
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        }
        parser.addOption(option);
    }
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The .INI file to open."),
                                 QStringLiteral("[FILE]"));

    const QString program = QStringLiteral("quintl");
    // parse() only reports failure, where process() would end the program itself; it fails on an
    // unknown option or a missing value, even beside --help.
    if (!parser.parse(arguments)) {
        Print(stderr,
              QStringLiteral("%1: %2\nTry '%1 --help'.\n").arg(program, parser.errorText()));
        result.exitCode = kUsageError;
        return result;
    }
    // Tested before the files are counted, so "--help A B" shows the help and ends with 0.
    if (parser.isSet(help)) {
        Print(stdout, parser.helpText());
        result.exitCode = 0;
        return result;
    }
    if (parser.isSet(version)) {
        Print(stdout, QStringLiteral("%1 %2\n" QUINTL_VERSION_NOTICE)
                          .arg(program, QStringLiteral(QUINTL_VERSION)));
        result.exitCode = 0;
        return result;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        Print(stderr, QStringLiteral("%1: one FILE at most\nTry '%1 --help'.\n").arg(program));
        result.exitCode = kUsageError;
        return result;
    }
    if (!files.isEmpty()) {
        result.file = Absolute(RawArgument(argc, argv, files.front()));
    }
    // Qt gets one dash and a separate value however the user wrote it: "--display=:1" becomes
    // "-display" and ":1", the pair Run looks for when it sets DISPLAY. The order is the table's,
    // and a repeated option keeps only its last value.
    for (const QtOption& qt : kQtOptions) {
        const QString name = QString::fromLatin1(qt.name);
        if (!parser.isSet(name)) {
            continue;
        }
        result.qtArguments.push_back(QByteArray("-") + qt.name);
        if (qt.takesValue) {
            result.qtArguments.push_back(parser.value(name).toLocal8Bit());
        }
    }
    return result;
}

}  // namespace app
