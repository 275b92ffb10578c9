/*
 * Builds the start options, setting automation only in builds that define KOVAPLAN_AUTOMATION and
 * only when --automation is passed. It then runs the application and turns any std::exception that
 * escapes into one error line and exit status 1.
 */
#include <exception>
#include <iostream>
#include <string_view>

#include "app/application.h"

int main(int argc, char** argv) {
  kovaplan::StartOptions options;
#ifdef KOVAPLAN_AUTOMATION
  // Test builds only: WebKit's WebDriver starts the program with this flag.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--automation") options.automation = true;
  }
#else
  (void)argc;
  (void)argv;
#endif
  try {
    return kovaplan::run_application(kovaplan::app_context(), options);
  } catch (const std::exception& error) {
    std::cerr << "error while running application: " << error.what() << std::endl;
    return 1;
  }
}
