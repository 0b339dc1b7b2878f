/*
 * Sets the forecast domain from the arguments and refuses scheme options given beside the
 * hemisphere. The refusal judges the domain it is handed, so the domain option has to be taken
 * first. It looks only at option names and leaves the arguments as they are.
 */
#include "forecast/scheme_options/domain_option.h"

#include "command_line/usage_messages.h"
#include "forecast/model/forecast_scheme.h"

void take_domain_option(std::vector<std::string>& args, ForecastDomain& domain) {
    constexpr CommandLineOption table[] = {DOMAIN_OPTION};
    // Work is done on copies, so a throw here or in the loop leaves both args and domain
    // untouched.
    std::vector<std::string> rest = args;
    const std::vector<GivenOption> given = take_options(rest, table);
    ForecastDomain result = domain;
    // Every value is checked, even one that a later one overrides: "--domain polar --domain
    // regional" is still refused.
    for (const GivenOption& g : given) {
        if (g.value == "regional") {
            result = ForecastDomain::regional;
        } else if (g.value == "hemisphere") {
            result = ForecastDomain::hemisphere;
        } else {
            throw UsageError(bad_value_message(g.name, g.value, "regional or hemisphere"));
        }
    }
    domain = result;
    args = rest;
}

std::string first_scheme_option(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--")
            break;
        // "--scheme=modern" is cut to "--scheme"; without a '=', find gives npos and substr keeps
        // the whole argument.
        const std::string name = arg.substr(0, arg.find('='));
        if (name == "--scheme")
            return name;
        for (const SchemeOption& option : scheme_options()) {
            if (name == "--" + std::string(option.name))
                return name;
        }
    }
    return {};
}

void refuse_scheme_options_beside(ForecastDomain domain, const std::vector<std::string>& args) {
    if (domain != ForecastDomain::hemisphere)
        return;
    if (const std::string option = first_scheme_option(args); !option.empty()) {
        throw UsageError(option +
                         ": sets the regional model only; the hemispheric model of --domain "
                         "hemisphere has settings of its own (give no scheme option with it)");
    }
}

const char* domain_name(ForecastDomain domain) {
    return domain == ForecastDomain::hemisphere ? "hemisphere" : "regional";
}
