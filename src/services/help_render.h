#pragma once

#include <vector>

#include <QString>

#include "help/help_document.h"

// Help topics as rich text for the help window. Links become anchors "topic:<target>".
namespace services {

inline constexpr char kTopicLinkScheme[] = "topic";

QString TopicHtml(const help::HelpTopic& topic);
QString SearchResultsHtml(const QString& word, const std::vector<const help::HelpTopic*>& found);

}  // namespace services
