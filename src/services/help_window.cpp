/*
 * Shows one help document and walks through its topics with a history like a web browser's. A
 * request for a topic or a search becomes a Place handed to Go, which cuts off the forward part of
 * the history, adds the place and calls Render; Back and Forward only move the index and render
 * again. Clicked links come back from the text pane through AnchorClicked to FollowLink. Once the
 * history has an entry, current_ is a valid index into it, and Render relies on that. Places point
 * at topics of document_, so the document must stay unchanged while the window lives.
 */
#include "services/help_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QFont>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "services/help_engine.h"
#include "services/help_render.h"

namespace services {

namespace {

// A plain top-level QWidget reaches the bus as a filler; the help window is a window of its
// own, as a screen reader lists and names windows (by the title).
class AccessibleHelpWindow : public QAccessibleWidget {
  public:
    explicit AccessibleHelpWindow(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Window) {}
};

// Returning null passes the request on, so other widgets keep the interface they would have had.
QAccessibleInterface* HelpWindowFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(HelpWindow::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new AccessibleHelpWindow(static_cast<QWidget*>(object));
    }
    return nullptr;
}

}  // namespace

HelpWindow::HelpWindow(help::HelpDocument document, QWidget* owner)
    : QWidget(nullptr, Qt::Window),
      document_(std::move(document)),
      title_(new QLabel(this)),
      browser_(new QTextBrowser(this)),
      contents_(new QPushButton(tr("&Contents"), this)),
      back_(new QPushButton(tr("&Back"), this)),
      forward_(new QPushButton(tr("&Forward"), this)),
      searchText_(new QLineEdit(this)),
      search_(new QPushButton(tr("&Search"), this)) {
    // The factory serves the whole process, so the static's initialiser installs it once, with the
    // first help window.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&HelpWindowFactory);
        return true;
    }();
    (void)factoryInstalled;
    // Closing destroys the window. The engine's guarded pointer then turns null, and the next
    // request for the file makes a new window.
    setAttribute(Qt::WA_DeleteOnClose);
    if (owner != nullptr) {
        // Not a child of the owner, or its modal dialogs would block this window too.
        connect(owner, &QObject::destroyed, this, [this] { delete this; });
    }
    setWindowTitle(QString::fromUtf8(document_.title));
    resize(640, 520);

    contents_->setObjectName(QStringLiteral("helpContents"));
    back_->setObjectName(QStringLiteral("helpBack"));
    forward_->setObjectName(QStringLiteral("helpForward"));
    searchText_->setObjectName(QStringLiteral("helpSearchText"));
    search_->setObjectName(QStringLiteral("helpSearch"));
    title_->setObjectName(QStringLiteral("helpTopicTitle"));
    browser_->setObjectName(QStringLiteral("helpText"));

    searchText_->setPlaceholderText(tr("Word to search for"));
    searchText_->setAccessibleName(tr("Search for"));
    searchText_->setAccessibleDescription(tr("Word to search for"));
    searchText_->setClearButtonEnabled(true);
    // The clear button Qt adds shows only a picture; named after its action, it is read by
    // what it does, and its tooltip says the same.
    if (auto* clear = searchText_->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"))) {
        clear->setText(tr("Clear the search field"));
    }
    for (QPushButton* button : {contents_, back_, forward_, search_}) {
        button->setAutoDefault(false);
    }

    QFont titleFont = title_->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title_->setFont(titleFont);
    title_->setWordWrap(true);
    // Titles and search words appear as written. Under the label's default format, text that looks
    // like markup, such as "<b>word</b>", would be rendered instead.
    title_->setTextFormat(Qt::PlainText);

    // Links are ours to follow: a topic link never leaves the window.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(contents_);
    bar->addWidget(back_);
    bar->addWidget(forward_);
    bar->addSpacing(12);
    bar->addWidget(searchText_, 1);
    bar->addWidget(search_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(title_);
    layout->addWidget(browser_, 1);

    connect(contents_, &QPushButton::clicked, this, &HelpWindow::ShowContents);
    connect(back_, &QPushButton::clicked, this, &HelpWindow::Back);
    connect(forward_, &QPushButton::clicked, this, &HelpWindow::Forward);
    connect(search_, &QPushButton::clicked, this, [this] { Search(searchText_->text()); });
    connect(searchText_, &QLineEdit::returnPressed, this, [this] { Search(searchText_->text()); });
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::AnchorClicked);

    auto* backKey = new QShortcut(QKeySequence::Back, this);
    connect(backKey, &QShortcut::activated, this, &HelpWindow::Back);
    auto* forwardKey = new QShortcut(QKeySequence::Forward, this);
    connect(forwardKey, &QShortcut::activated, this, &HelpWindow::Forward);
    // The old word is selected as well, so typing replaces it.
    auto* findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, this, [this] {
        searchText_->setFocus();
        searchText_->selectAll();
    });
    auto* closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);

    // There is no history yet; Render sets both buttons again after each move.
    back_->setEnabled(false);
    forward_->setEnabled(false);
}

void HelpWindow::ShowContents() {
    Go({&document_.Contents(), {}, {}});
}

bool HelpWindow::ShowContext(unsigned long context) {
    const help::HelpTopic* topic = document_.FindContext(context);
    if (!topic) {
        return false;
    }
    Go({topic, {}, {}});
    return true;
}

bool HelpWindow::FollowLink(const QString& target) {
    const help::HelpTopic* topic = document_.FindTarget(target.toStdString());
    if (!topic) {
        ReportHelpProblem(this, tr("The help topic \"%1\" does not exist.").arg(target));
        return false;
    }
    // A link from search results selects the word in the topic it opens.
    const QString word = !places_.empty() && places_[current_].topic == nullptr
                             ? places_[current_].search
                             : QString();
    Go({topic, {}, word});
    return true;
}

// Stores only the word, and Render makes the result list from it. Blank input is ignored. The
// trimmed word goes back into the field and into the history, so " disk " and "disk" are the same
// place.
void HelpWindow::Search(const QString& word) {
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty()) {
        return;
    }
    searchText_->setText(trimmed);
    Go({nullptr, trimmed, {}});
}

// The keyboard shortcut still fires while the button is disabled, so the check is needed here too:
// at index 0 the unsigned current_ would wrap round to a huge value.
void HelpWindow::Back() {
    if (CanGoBack()) {
        --current_;
        Render();
    }
}

void HelpWindow::Forward() {
    if (CanGoForward()) {
        ++current_;
        Render();
    }
}

const help::HelpTopic* HelpWindow::CurrentTopic() const {
    return places_.empty() ? nullptr : places_[current_].topic;
}

QString HelpWindow::CurrentTitle() const {
    return title_->text();
}

// Makes `place` the newest step and drops whatever lay ahead of the current one. With A, B, C in
// the history and A on screen, going to D cuts the list to A and leaves A, D with current_ at 1,
// so Forward has nowhere to go.
void HelpWindow::Go(Place place) {
    if (!places_.empty()) {
        const Place& here = places_[current_];
        // The highlight is not compared, so a different highlight alone adds no step.
        if (here.topic == place.topic && here.search == place.search) {
            Render();  // the same place again: no new step in the history
            return;
        }
        places_.resize(current_ + 1);
    }
    places_.push_back(std::move(place));
    current_ = places_.size() - 1;
    Render();
}

void HelpWindow::Render() {
    const Place& place = places_[current_];
    if (place.topic) {
        title_->setText(QString::fromUtf8(place.topic->title));
        browser_->setHtml(TopicHtml(*place.topic));
        // Setting the HTML puts the cursor at the start, so this selects the first occurrence and
        // scrolls to it. A word that is not in the text selects nothing.
        if (!place.highlight.isEmpty()) {
            browser_->find(place.highlight);
        }
    } else {
        title_->setText(tr("Search for \"%1\"").arg(place.search));
        // The search runs again on each visit, as the history keeps the word and not the hits.
        browser_->setHtml(SearchResultsHtml(
            place.search, help::SearchTopics(document_, place.search.toStdString())));
    }
    back_->setEnabled(CanGoBack());
    forward_->setEnabled(CanGoForward());
}

void HelpWindow::AnchorClicked(const QUrl& url) {
    // A link with another scheme does nothing. The path comes back decoded, which undoes LinkHref:
    // "topic:a%23b" gives the target "a#b".
    if (url.scheme() == QLatin1String(kTopicLinkScheme)) {
        FollowLink(url.path());
    }
}

}  // namespace services
