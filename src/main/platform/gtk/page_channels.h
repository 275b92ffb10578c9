#pragma once
// The page scripts and the two message channels between page and host.

#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <string_view>

#include "core/app_context.h"
#include "engine/message_source.h"

namespace kovaplan {

using PageTextHandler = std::function<void(std::string_view text, MessageSource source)>;
// The address of a followed download link of the top bundle page and the name it asks for.
using DownloadNameHandler = std::function<void(const std::string& href, const std::string& name)>;

struct PageHandlers {
  PageTextHandler text;
  DownloadNameHandler download_name;
};

// A content manager with the bridge in the top bundle page, and the relay and
// the download-name listener in the bridge's own script world of that page
// alone. `handlers` must outlive the manager.
WebKitUserContentManager* create_page_channels(const AppContext& context, const std::string& run_key,
                                               const PageHandlers* handlers);

}  // namespace kovaplan
