#pragma once
// How the project's programs print --help, for people: each option with its value named as the
// README and the manual pages name it (DIR, SIZE, light|dark), then its description, with its
// default, whether it is required and which options it needs or excludes said in words at the
// end, never the parser's own types (TEXT, UINT) or its checks' descriptions. Commands are
// "commands". Header-only, for programs that parse with CLI11; pure, no state of its own.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/JoinedText.hpp"

namespace foundation {

class CommandLineHelp : public CLI::Formatter {
  public:
    CommandLineHelp() {
        label("SUBCOMMAND", "COMMAND");
        label("SUBCOMMANDS", "COMMANDS");
        column_width(32);
    }

    /// Gives `app` this help; its commands must be added afterwards, as each takes its
    /// parent's formatter when it is made.
    static void use(CLI::App& app) { app.formatter(std::make_shared<CommandLineHelp>()); }

    /// Adds a command to `app`, listed under "Commands".
    static CLI::App* addCommand(CLI::App& app, std::string name, std::string description) {
        return app.add_subcommand(std::move(name), std::move(description))->group("Commands");
    }

    /// The value named as `--option` takes it, in help and in the parser's own errors.
    static CLI::Option* valueNamed(CLI::Option* option, const std::string& name) {
        return option->type_name(name)->option_text(name);
    }

    std::string make_option(const CLI::Option* option, bool isPositional) const override {
        std::string line = "  " + make_option_name(option, isPositional) + make_option_opts(option);
        const std::string description = make_option_desc(option);
        if (!description.empty()) {
            // Two spaces at least between the columns, or the description on a line of its own:
            // the parser's own layout leaves one space after a name one short of the column.
            const std::size_t column = get_column_width();
            line += line.size() + 2 > column ? "\n" + std::string(column, ' ')
                                             : std::string(column - line.size(), ' ');
            line += description;
        }
        return line + "\n";
    }

    std::string make_option_opts(const CLI::Option* option) const override {
        // A flag takes no value; every option with one is named through valueNamed.
        if (option->get_type_size() == 0) return {};
        const std::string& name = option->get_option_text();
        return " " + (name.empty() ? option->get_type_name() : name);
    }

    std::string make_option_desc(const CLI::Option* option) const override {
        std::vector<std::string> notes;
        if (option->get_type_size() != 0 && !option->get_default_str().empty())
            notes.push_back("default " + option->get_default_str());
        if (option->get_required()) notes.emplace_back("required");
        if (!option->get_needs().empty())
            notes.push_back("with " + optionNames(option->get_needs()));
        if (!option->get_excludes().empty())
            notes.push_back("not with " + optionNames(option->get_excludes()));
        std::string description = option->get_description();
        if (!notes.empty()) description += " (" + joined(notes, "; ") + ")";
        return description;
    }

  private:
    /// In alphabetical order: the parser keeps them in a set ordered by address.
    template <class Options>
    static std::string optionNames(const Options& options) {
        std::vector<std::string> names;
        for (const CLI::Option* option : options) names.push_back(option->get_name());
        std::sort(names.begin(), names.end());
        return joined(names, ", ");
    }
};

/// The names a value may take, as a help text's value name: "light|dark".
template <class Names>
[[nodiscard]] std::string alternatives(const Names& names) {
    return joined(names, "|");
}

}  // namespace foundation
