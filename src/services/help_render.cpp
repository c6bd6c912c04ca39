/*
 * Builds the HTML for the help window's text pane, from a topic's blocks or from a list of search
 * hits. Text is escaped and link targets are percent-encoded on the way in, so characters that
 * mean something in HTML or in a URL keep their plain meaning. Neighbouring bullets, or
 * neighbouring definitions, share one list, which TopicHtml opens and closes as it walks the
 * blocks.
 */
#include "services/help_render.h"

#include <QUrl>

namespace services {
namespace {

QString Text(const std::string& utf8) {
    return QString::fromUtf8(utf8).toHtmlEscaped();
}

// Encodes the whole target so that it survives as the URL's path: "a#b" becomes "topic:a%23b",
// where a bare # would start a fragment and cut the target to "a".
QString LinkHref(const QString& target) {
    return QString::fromLatin1(kTopicLinkScheme) + QLatin1Char(':') +
           QString::fromUtf8(QUrl::toPercentEncoding(target));
}

QString Spans(const std::vector<help::HelpSpan>& spans) {
    QString html;
    for (const help::HelpSpan& span : spans) {
        if (span.target.empty()) {
            html += Text(span.text);
        } else {
            // Both values go in with one arg call. With two calls, a "/" in the target, encoded as
            // %2F, would offer its %2 as a place for the link text.
            html +=
                QStringLiteral("<a href=\"%1\">%2</a>")
                    .arg(LinkHref(QString::fromUtf8(span.target)).toHtmlEscaped(), Text(span.text));
        }
    }
    return html;
}

}  // namespace

QString TopicHtml(const help::HelpTopic& topic) {
    QString html;
    help::BlockKind previous = help::BlockKind::Paragraph;
    bool inList = false;
    // Takes the end tag from `previous`, so it must run before `previous` moves on to the current
    // block.
    auto closeList = [&] {
        if (inList) {
            html += previous == help::BlockKind::Bullet ? QStringLiteral("</ul>")
                                                        : QStringLiteral("</dl>");
            inList = false;
        }
    };
    for (const help::HelpBlock& block : topic.blocks) {
        // Bullet, bullet, paragraph gives one ul with two items, closed before the p. A bullet
        // after a definition closes the dl here and then opens a ul of its own.
        if (inList && block.kind != previous) {
            closeList();
        }
        switch (block.kind) {
            case help::BlockKind::Paragraph:
                html += QStringLiteral("<p>") + Spans(block.spans) + QStringLiteral("</p>");
                break;
            case help::BlockKind::Heading:
                html += QStringLiteral("<h3>") + Spans(block.spans) + QStringLiteral("</h3>");
                break;
            case help::BlockKind::Bullet:
                if (!inList) {
                    html += QStringLiteral("<ul>");
                    inList = true;
                }
                html += QStringLiteral("<li>") + Spans(block.spans) + QStringLiteral("</li>");
                break;
            case help::BlockKind::Definition:
                // A term over its indented meaning. Not a table: a table's frame puts U+FDD0 and
                // U+FDD1 into the text a screen reader reads.
                if (!inList) {
                    html += QStringLiteral("<dl>");
                    inList = true;
                }
                html += QStringLiteral("<dt><b><tt>%1</tt></b></dt><dd>%2</dd>")
                            .arg(Text(block.term), Spans(block.spans));
                break;
            case help::BlockKind::Example: {
                // Each span is one line of the example, and pre keeps the line breaks put between
                // them. Only the text is used, so an example holds no links.
                QString lines;
                for (const help::HelpSpan& line : block.spans) {
                    if (!lines.isEmpty()) {
                        lines += QLatin1Char('\n');
                    }
                    lines += Text(line.text);
                }
                html += QStringLiteral("<pre>") + lines + QStringLiteral("</pre>");
                break;
            }
        }
        previous = block.kind;
    }
    // A list that ends the topic has no later block to close it.
    closeList();
    return html;
}

QString SearchResultsHtml(const QString& word, const std::vector<const help::HelpTopic*>& found) {
    if (found.empty()) {
        return QStringLiteral("<p>No topic contains \"%1\".</p>").arg(word.toHtmlEscaped());
    }
    QString html =
        QStringLiteral("<p>Topics that contain \"%1\":</p><ul>").arg(word.toHtmlEscaped());
    for (const help::HelpTopic* topic : found) {
        html +=
            QStringLiteral("<li><a href=\"%1\">%2</a></li>")
                .arg(LinkHref(QString::fromUtf8(topic->name)).toHtmlEscaped(), Text(topic->title));
    }
    return html + QStringLiteral("</ul>");
}

}  // namespace services
