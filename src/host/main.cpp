// kelo_host: the native messaging host of Kelo's browser extension. The browser starts it for
// each connection; it turns clips into memos in ~/Kelo and answers status requests.
#include "host/HostSupport.h"
#include "host/MemoDatabase.h"
#include "host/MemoWriter.h"
#include "host/MessageChannel.h"

#include <curl/curl.h>

#include <csignal>
#include <iostream>
#include <string>

namespace {

const char kTestUrl[] = "https://kelo.app/test/native-host";

void printHelp()
{
    std::cout << "Kelo Native Messaging Host (C++ 原生无依赖版)\n"
                 "用法:\n"
                 "  kelo_host             # 标准 Chrome Native Messaging 通信模式 (stdio)\n"
                 "  kelo_host --test      # 快速测试写入一条笔记至本地 SQLite\n";
}

void runTestMode()
{
    std::cout << "🧪 正在测试 Kelo 笔记记录写入 (C++ 原生版本)..." << std::endl;
    const nlohmann::json payload = { { "type", "selection" },
        { "text", "这是一条来自 Kelo Chrome 扩展原生宿主的测试笔记！#测试 #CPP原生" },
        { "pageTitle", "Kelo 测试页面" }, { "url", kTestUrl }, { "tags", { "测试", "插件" } } };
    const nlohmann::json result = saveMemoRecord(payload);
    MemoDatabase::session().close();
    try {
        std::cout << "写入测试结果:\n" << result.dump(2) << std::endl;
    } catch (const nlohmann::json::exception &) { }
}

// Does nothing: a write past the file-size limit (ulimit -f) then fails with EFBIG and the clip
// is answered as failed, instead of the host ending with SIGXFSZ. Caught rather than ignored, so
// that a program the host starts gets the signal at its default again.
void onFileSizeLimit(int) { }

} // namespace

int main(int argc, char *argv[])
{
    initHostContext(argc, argv);
    // A browser that goes away mid-reply closes the pipe; the write fails instead of killing us.
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction fileSizeLimit
    {
    };
    fileSizeLimit.sa_handler = onFileSizeLimit;
    fileSizeLimit.sa_flags = SA_RESTART;
    sigemptyset(&fileSizeLimit.sa_mask);
    ::sigaction(SIGXFSZ, &fileSizeLimit, nullptr);
    curl_global_init(CURL_GLOBAL_DEFAULT);

    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--help" || mode == "-h")
        printHelp();
    else if (mode == "--test")
        runTestMode();
    else
        runNativeMessagingLoop(); // the browser passes the caller's origin: not examined

    curl_global_cleanup();
    return 0;
}
