#pragma once

#include <vector>

#include <QString>
#include <QWidget>

#include "help/help_document.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class QUrl;

namespace services {

// The window that shows one help file: the topic's title above its text, links between
// topics, back and forward through the topics seen, the contents, and a search for a word.
// Escape closes it.
//
// It is a top-level window of its own, as the system's help was a program of its own: the
// owner's modal dialogs do not block it, so a user can look up a message while its box is on
// screen. It is deleted with its owner all the same.
//
// It opens showing nothing: the first topic it is sent to starts its history, so Back never
// leads to a page the user did not see.
class HelpWindow : public QWidget {
    Q_OBJECT

  public:
    HelpWindow(help::HelpDocument document, QWidget* owner);

    const help::HelpDocument& Document() const { return document_; }

    void ShowContents();
    bool ShowContext(unsigned long context);  // false, and nothing changes, when there is none
    bool FollowLink(const QString& target);   // false, and the user is told, when there is none
    void Search(const QString& word);         // a page listing the topics that contain it
    void Back();
    void Forward();
    bool CanGoBack() const { return !places_.empty() && current_ > 0; }
    bool CanGoForward() const { return current_ + 1 < places_.size(); }

    // The topic shown, or null while search results (or, before the first topic, nothing) are
    // shown.
    const help::HelpTopic* CurrentTopic() const;
    QString CurrentTitle() const;
    QTextBrowser& Browser() { return *browser_; }

  private:
    // A place in the history: a topic, or the results of a search.
    struct Place {
        const help::HelpTopic* topic = nullptr;
        QString search;     // the word searched for, when topic is null
        QString highlight;  // a word to select in the topic, after a search
    };

    void Go(Place place);
    void Render();
    void AnchorClicked(const QUrl& url);

    help::HelpDocument document_;
    std::vector<Place> places_;
    std::size_t current_ = 0;

    QLabel* title_;
    QTextBrowser* browser_;
    QPushButton* contents_;
    QPushButton* back_;
    QPushButton* forward_;
    QLineEdit* searchText_;
    QPushButton* search_;
};

}  // namespace services
