#include "app/drop_down_list.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "platform/ini/line_limit.h"
#include "profile/name_list.h"
#include "ui/text_codec.h"
#include "ui/text_cut.h"

namespace {

std::vector<std::string> EntriesOf(const app::DropDownList& list) {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) {
        out.emplace_back(list.Entry(i));
    }
    return out;
}

TEST(DropDownListTest, AddKeepsCaseInsensitiveOrderAndEqualEntriesInArrivalOrder) {
    app::DropDownList list;
    for (const char* e : {"[boot]", "[Windows]", "[BOOT]", "[386Enh]", "[windows]", "[a]", "[_z]",
                          "[FontSubstitutes]", "[fonts]", "[font]"}) {
        list.Add(e);
    }
    // Letters compare lower-cased: '_' (0x5F) and ']' (0x5D) come before every letter, so a
    // name that begins another comes first and [fonts] before [FontSubstitutes].
    EXPECT_EQ(EntriesOf(list),
              (std::vector<std::string>{"[386Enh]", "[_z]", "[a]", "[boot]", "[BOOT]", "[font]",
                                        "[fonts]", "[FontSubstitutes]", "[Windows]", "[windows]"}));
}

TEST(DropDownListTest, AppendPutsEntriesAtTheEndAndNothingSelectsItself) {
    app::DropDownList list;
    EXPECT_EQ(list.Append("zeta"), 0);
    EXPECT_EQ(list.Add("alpha"), 0);
    EXPECT_EQ(list.Append("beta"), 2);
    EXPECT_EQ(list.Selection(), -1);
    EXPECT_EQ(list.Count(), 3);
    list.Empty();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Selection(), -1);
}

TEST(DropDownListTest, SelectEntryFindsTheFirstEntryEqualWithoutRegardToCase) {
    app::DropDownList list;
    for (const char* e : {"CONTROL.INI", "control.ini", "WIN.INI", "WIN.INI.BAK"}) {
        list.Append(e);
    }
    list.SelectIndex(2);
    EXPECT_EQ(list.SelectEntry("Control.Ini"), 0);
    EXPECT_EQ(list.Selection(), 0);
    // A prefix is not a match, and a miss leaves the selection where it was.
    EXPECT_EQ(list.SelectEntry("WIN"), -1);
    EXPECT_EQ(list.Selection(), 0);
    EXPECT_EQ(list.SelectEntry("win.ini.bak"), 3);
}

TEST(DropDownListTest, ReadSelectionCutsToTheFieldAndLeavesItAloneWithoutSelection) {
    app::DropDownList list;
    list.Append(std::string(300, 'k'));
    profile::FixedText<255> field("before");
    EXPECT_EQ(list.ReadSelection(field), -1);
    EXPECT_EQ(field.view(), "before");

    list.SelectIndex(0);
    EXPECT_EQ(list.ReadSelection(field), 0);
    EXPECT_EQ(field.view(), std::string(255, 'k'));

    list.SelectIndex(5);  // out of range: no selection
    EXPECT_EQ(list.Selection(), -1);
}

TEST(DropDownListTest, EntriesKeepTheirBytes) {
    app::DropDownList list;
    const std::string latin1 = "caf\xE9";  // not UTF-8: shown one character per byte
    list.Add(latin1);
    list.SelectIndex(0);
    profile::FixedText<128> field;
    list.ReadSelection(field);
    EXPECT_EQ(field.view(), latin1);
    EXPECT_EQ(list.itemText(0), QString::fromLatin1("caf\xE9"));
}

TEST(DropDownListTest, ProgramSelectionNeverActivatesButTheUsersDoes) {
    app::DropDownList list;
    list.AppendAll({"a", "b", "c"});
    QSignalSpy activated(&list, &QComboBox::activated);
    list.SelectIndex(1);
    list.SelectEntry("c");
    list.Add("d");
    EXPECT_EQ(activated.count(), 0);

    list.show();
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Up);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 1);
}

// Stands in for Qt's AT-SPI bridge while a screen reader listens: every key the window system
// delivers is held back and posted again, as a copy, to the object it was meant for, once the
// reader has let it pass. Return may be handed back more than once (returnCopies > 1), to
// show that no number of copies makes another choice; the `kept` key is one the reader keeps
// for a command of its own and never hands back.
class KeyBridge : public QObject {
  public:
    explicit KeyBridge(int returnCopies, int kept = 0) : returnCopies_(returnCopies), kept_(kept) {
        qApp->installEventFilter(this);
    }
    ~KeyBridge() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (!event->spontaneous() ||
            (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const int copies = key->key() == kept_            ? 0
                           : key->key() == Qt::Key_Return ? returnCopies_
                                                          : 1;
        for (int i = 0; i < copies; ++i) {
            QCoreApplication::postEvent(
                target, new QKeyEvent(key->type(), key->key(), key->modifiers(),
                                      key->nativeScanCode(), key->nativeVirtualKey(),
                                      key->nativeModifiers(), key->text(), key->isAutoRepeat()));
        }
        return true;
    }

  private:
    int returnCopies_;
    int kept_;
};

// Three drives, the last chosen, the list shown with the keyboard focus.
void ShowDriveList(app::DropDownList& list) {
    list.AppendAll({"[-a-]", "[-c-]", "[-z-]"});
    list.SelectIndex(2);
    list.show();
    list.activateWindow();
    list.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
}

// Alt+Down through the window system, as a user types it; `popup` is the open list's window.
void OpenByKey(app::DropDownList& list, QWindow*& popup) {
    QTest::keyClick(list.window()->windowHandle(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.view()->isVisible(); }));
    popup = list.view()->window()->windowHandle();
}

TEST(DropDownListTest, AKeyboardChoiceActivatesOnceWhenABridgeHandsTheKeysBack) {
    for (const int copies : {0, 1, 2}) {
        SCOPED_TRACE(copies == 0 ? "no bridge" : "Return handed back " + std::to_string(copies));
        app::DropDownList list;
        ASSERT_NO_FATAL_FAILURE(ShowDriveList(list));
        QSignalSpy activated(&list, &QComboBox::activated);
        std::unique_ptr<KeyBridge> bridge;
        if (copies > 0) {
            bridge = std::make_unique<KeyBridge>(copies);
        }
        // Alt+Down, Home, Return, each through the window system, as a user types them.
        QWindow* popup = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenByKey(list, popup));
        QTest::keyClick(popup, Qt::Key_Home);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.view()->currentIndex().row() == 0; }));
        QTest::keyClick(popup, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return activated.count() > 0; }));
        // Every copy still queued gets its turn before the count is read.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_FALSE(list.view()->isVisible());
        ASSERT_EQ(activated.count(), 1);
        EXPECT_EQ(activated.at(0).at(0).toInt(), 0);
        EXPECT_EQ(list.Selection(), 0);
    }
}

// Orca keeps the keypad's Enter for "where am I": said in an open list it chooses nothing and
// the list stays open; Return then chooses once.
TEST(DropDownListTest, AKeyTheReaderKeepsChoosesNothingInAnOpenList) {
    app::DropDownList list;
    ASSERT_NO_FATAL_FAILURE(ShowDriveList(list));
    QSignalSpy activated(&list, &QComboBox::activated);
    KeyBridge bridge(1, Qt::Key_Enter);
    QWindow* popup = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenByKey(list, popup));
    QTest::keyClick(popup, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::qWait(50);
    EXPECT_TRUE(list.view()->isVisible());
    EXPECT_EQ(activated.count(), 0);
    EXPECT_EQ(list.Selection(), 2);

    QTest::keyClick(popup, Qt::Key_Home);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.view()->currentIndex().row() == 0; }));
    QTest::keyClick(popup, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return activated.count() > 0; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(list.view()->isVisible());
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(list.Selection(), 0);
}

// Bulk filling must give exactly the list that one call per entry gives.
TEST(DropDownListTest, BulkAddAndAppendEqualRepeatedCalls) {
    std::mt19937 random(42);
    // Long stems agree in their first 16 bytes and differ after them; zero and high bytes
    // sort as the unsigned values they are.
    const std::string stems[] = {"alpha",
                                 "ALPHA",
                                 "Beta",
                                 "beta",
                                 "gamma",
                                 "[x]",
                                 "[X]",
                                 "",
                                 "a",
                                 "A",
                                 "[a-long-section-name]",
                                 "[A-LONG-SECTION-NAME",
                                 std::string("ab\0", 3),
                                 "ab",
                                 "\xE9t\xE9",
                                 "\xC3\xA9"};
    std::vector<std::string> first;
    std::vector<std::string> second;
    for (int i = 0; i < 400; ++i) {
        std::string e = stems[random() % std::size(stems)];
        if (random() % 2) {
            e += std::to_string(random() % 5);
        }
        (i < 150 ? first : second).push_back(e);
    }

    for (bool selectFirst : {false, true}) {
        app::DropDownList one;
        app::DropDownList bulk;
        for (const auto& e : first) {
            one.Add(e);
        }
        bulk.AddAll(first);
        EXPECT_EQ(EntriesOf(bulk), EntriesOf(one));
        if (selectFirst) {
            one.SelectIndex(7);
            bulk.SelectIndex(7);
        }
        // Into a list that already holds entries.
        for (const auto& e : second) {
            one.Add(e);
        }
        bulk.AddAll(second);
        EXPECT_EQ(EntriesOf(bulk), EntriesOf(one));
        EXPECT_EQ(bulk.Selection(), one.Selection());
        if (selectFirst) {
            EXPECT_EQ(bulk.Entry(bulk.Selection()), one.Entry(one.Selection()));
        }

        for (const auto& e : first) {
            one.Append(e);
        }
        bulk.AppendAll(first);
        EXPECT_EQ(EntriesOf(bulk), EntriesOf(one));
        EXPECT_EQ(bulk.Selection(), one.Selection());
    }
}

TEST(DropDownListTest, BulkAddIntoAnUnsortedListEqualsRepeatedAdd) {
    app::DropDownList one;
    app::DropDownList bulk;
    for (app::DropDownList* list : {&one, &bulk}) {
        list->AppendAll({"k3", "k1", "k2"});  // keys in file order
    }
    const std::vector<std::string> more = {"k0", "k2", "k9", "K1"};
    for (const auto& e : more) {
        one.Add(e);
    }
    bulk.AddAll(more);
    EXPECT_EQ(EntriesOf(bulk), EntriesOf(one));
}

// Names as a file's headers: spans of one text, shared with the list, which keeps it alive.
profile::NameList SharedNames(const std::vector<std::string>& names) {
    auto text = std::make_shared<std::string>();
    std::vector<profile::NameList::Span> spans;
    for (const std::string& name : names) {
        *text += "\r\n";
        spans.push_back(profile::NameList::Span{static_cast<std::uint32_t>(text->size()),
                                                static_cast<std::uint32_t>(name.size())});
        *text += name;
    }
    const std::string_view view = *text;
    return profile::NameList(std::move(text), view, std::move(spans));
}

// A file's section list: entries shared with the engine's copy of the file, sorted at once,
// are those that adding each in turn gives, and show the same text, made when asked for.
TEST(DropDownListTest, SharedEntriesAreThoseOfRepeatedAddAndShowTheirText) {
    std::mt19937 random(4);
    const std::string stems[] = {
        "[boot]",     "[BOOT]", "[Boot", "[b",    "[_z]",
        "[a_]",       "[A[",    "[]",    "",      "[\xE9t\xE9]",
        "[\xC3\xA9]", "[\xC9]", "[x y]", "[ x ]", std::string("[a\0b]", 6)};
    std::vector<std::string> names;
    for (int i = 0; i < 700; ++i) {  // past the length from which the list sorts by keys
        std::string name = stems[random() % std::size(stems)];
        if (random() % 2) {
            name += std::to_string(random() % 50);
        }
        names.push_back(name);
    }
    names.push_back("[" + std::string(platform::ini::kMaxLineLength + 5, 'L') + "]");

    app::DropDownList one;
    for (const auto& name : names) {
        one.Add(name);
    }
    app::DropDownList shared;
    shared.AddShared(SharedNames(names));
    EXPECT_EQ(shared.Selection(), -1);
    ASSERT_EQ(EntriesOf(shared), EntriesOf(one));
    for (int i = 0; i < shared.Count(); ++i) {
        const std::string_view bytes = shared.Entry(i);
        const QString shown =
            bytes.size() > platform::ini::kMaxLineLength
                ? ui::BytesToDisplay(ui::CutText(bytes, platform::ini::kMaxLineLength))
                : ui::BytesToDisplay(bytes);
        ASSERT_EQ(shared.itemText(i), shown) << i;
        ASSERT_EQ(shared.model()->index(i, 0).data(Qt::AccessibleTextRole).toString(), shown);
    }

    // Added to afterwards, and a second list added into one that holds entries, as one by one.
    for (app::DropDownList* list : {&one, &shared}) {
        list->SelectIndex(3);
        list->Add("[boot]");
        list->Add("[zz]");
    }
    const std::vector<std::string> more = {"[BOOT]", "[c]", "[a_]", ""};
    for (const auto& name : more) {
        one.Add(name);
    }
    shared.AddShared(SharedNames(more));
    EXPECT_EQ(EntriesOf(shared), EntriesOf(one));
    EXPECT_EQ(shared.Selection(), one.Selection());
    shared.Empty();
    EXPECT_EQ(shared.Count(), 0);
}

// Typing letters in a list searches the starts of the texts shown: the search that reads the
// bytes of an entry finds what the model's general search finds, wherever it starts.
TEST(DropDownListTest, TypedLettersFindWhatTheGeneralSearchFinds) {
    app::DropDownList list;
    list.AddShared(SharedNames({"[boot]", "[BOOT]", "[Boot2]", "[b", "[", "", "[\xC3\xA9t\xC3\xA9]",
                                "[\xE9t\xE9]",
                                "\xE2\x84\xAA"
                                "elvin",
                                "kelvin", "[_z]", "[a b]", "[A]",
                                "[" + std::string(platform::ini::kMaxLineLength + 5, 'L') + "]"}));
    QAbstractItemModel* model = list.model();
    const Qt::MatchFlags startsWith = Qt::MatchStartsWith;
    const Qt::MatchFlags wrapped = Qt::MatchStartsWith | Qt::MatchWrap;
    const Qt::MatchFlags caseSensitive = Qt::MatchStartsWith | Qt::MatchCaseSensitive;
    const Qt::MatchFlags contains = Qt::MatchContains | Qt::MatchWrap;
    for (const QString& text :
         {QString(), QStringLiteral("["), QStringLiteral("[b"), QStringLiteral("[BO"),
          QStringLiteral("[boot]"), QStringLiteral("[boot]x"), QStringLiteral("k"),
          QStringLiteral("K"), QString::fromUtf8("[\xC3\xA9"), QString::fromUtf8("[\xC3\x89T"),
          QStringLiteral("[L"), QStringLiteral("zz")}) {
        for (const int startRow : {0, 3, list.Count() - 1}) {
            for (const Qt::MatchFlags flags : {startsWith, wrapped, caseSensitive, contains}) {
                for (const int hits : {1, -1}) {
                    const QModelIndex start = model->index(startRow, 0);
                    EXPECT_EQ(
                        model->match(start, Qt::DisplayRole, text, hits, flags),
                        model->QAbstractItemModel::match(start, Qt::DisplayRole, text, hits, flags))
                        << text.toStdString() << " from " << startRow << ", flags " << flags.toInt()
                        << ", hits " << hits;
                }
            }
        }
    }
}

}  // namespace
