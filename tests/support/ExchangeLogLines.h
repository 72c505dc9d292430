#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// An exchange log's lines after its header, split into their times and events.
struct LoggedEvent {
    double seconds;
    std::string event;
};

// Every line but the headers ("# ..."), the last of which goes to `header`. A line that is not
// "seconds event" stays as an empty event, so that a torn or stray line shows in the events.
inline std::vector<LoggedEvent> ReadExchangeLog(const std::string& path,
                                                std::string* header = nullptr) {
    std::ifstream in(path);
    std::vector<LoggedEvent> events;
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("# ")) {
            if (header != nullptr) {
                *header = line;
            }
            continue;
        }
        std::istringstream fields(line);
        LoggedEvent event{};
        fields >> event.seconds >> event.event;
        events.push_back(event);
    }
    return events;
}

// The events alone, as a trace prints them.
inline std::string EventsText(const std::vector<LoggedEvent>& events) {
    std::string text;
    for (const LoggedEvent& event : events) {
        text += (text.empty() ? "" : " ") + event.event;
    }
    return text;
}
