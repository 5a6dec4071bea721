/*
 * Implements the HttpClient port with libcurl. NewRequest builds one easy handle with the shared
 * settings: the protocol limit, peer and host checks, no redirects, time-outs, failure on HTTP
 * errors, and a progress callback that polls the caller's cancel flag. GetContentLength reads only
 * the response headers and stops the transfer at the first body byte. Fetch streams the body into
 * the caller's sink and can resume from an offset. Each call makes and frees its own handle, so no
 * curl state is shared between requests apart from the one-time global init.
 */
#include "platform/linux/curl_http_client.h"

#include <curl/curl.h>

#include <memory>

namespace nimbix {

namespace {

// The update download's request identity.
constexpr const char* kAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)";
// A connection must be made within 30 s; a transfer slower than 1 byte/s for 60 s has stalled;
// asking for the length takes 60 s at most.
constexpr long kConnectTimeoutS = 30;
constexpr long kStallTimeS = 60;
constexpr long kLengthTimeoutS = 60;

// Constructed once, as a function-local static in NewRequest, so curl_global_init runs before the
// first handle is made; C++ makes that first construction thread-safe.
struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

struct EasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

// Progress callback: a nonzero return makes libcurl abort the transfer with
// CURLE_ABORTED_BY_CALLBACK, so setting the flag from another thread stops a request at the next
// progress tick.
int CancelCheck(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

Easy NewRequest(const std::string& url, const CurlOptions& options,
                const std::atomic<bool>& cancel) {
    static CurlGlobal global;
    Easy curl(curl_easy_init());
    if (!curl) {
        return curl;
    }
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_USERAGENT, kAgent);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, options.allowPlainHttp ? "https,http" : "https");
    // A redirect reply is never followed; GetContentLength then sees a status other than 200 and
    // returns -1.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.certificateAuthorities.empty()) {
        curl_easy_setopt(c, CURLOPT_CAINFO, options.certificateAuthorities.c_str());
    }
    // Keeps libcurl from using signals for its time-outs, which matters when requests run on
    // threads other than the main one.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutS);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStallTimeS);
    // A status of 400 or more ends the transfer with an error code, so an error page never reaches
    // the write callbacks.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    // The progress callback below only runs while NOPROGRESS is off.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &CancelCheck);
    // The flag is only read; the const_cast exists because libcurl passes a plain void*. The flag
    // outlives the handle because each caller performs the request synchronously.
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&cancel));
    return curl;
}

// Returning fewer bytes than were offered makes libcurl stop with CURLE_WRITE_ERROR, which
// GetContentLength accepts as a normal end.
size_t DiscardBody(char*, size_t, size_t, void*) {
    return 0;  // the headers are all that is wanted: end the transfer at the first byte
}

// Per-Fetch state handed to WriteBody; checkedStatus makes the status test run once, on the first
// body chunk.
struct FetchState {
    CURL* curl;
    std::int64_t offset;
    const std::function<bool(std::string_view)>* sink;
    bool checkedStatus = false;
    bool badStatus = false;
};

// Checks the status once, then forwards every chunk; a sink that returns false yields 0, which
// ends the transfer. Example: with offset 1000 the reply must be 206; a server that ignores the
// range and sends 200 with the whole file is rejected instead of having its bytes appended after
// byte 1000.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<FetchState*>(user);
    const size_t bytes = size * count;
    if (!state->checkedStatus) {
        state->checkedStatus = true;
        long status = 0;
        curl_easy_getinfo(state->curl, CURLINFO_RESPONSE_CODE, &status);
        // A resumed transfer must get exactly the rest of the file.
        if (status != (state->offset > 0 ? 206 : 200)) {
            state->badStatus = true;
            return 0;
        }
    }
    return (*state->sink)(std::string_view(data, bytes)) ? bytes : 0;
}

}  // namespace

CurlHttpClient::CurlHttpClient(CurlOptions options) : options_(std::move(options)) {}

// Returns the length the server declares for a plain 200 reply, and -1 on any failure,
// cancellation or unknown length.
std::int64_t CurlHttpClient::GetContentLength(const std::string& url,
                                              const std::atomic<bool>& cancel) {
    Easy curl = NewRequest(url, options_, cancel);
    if (!curl) {
        return -1;
    }
    // curl_slist_append returns the new list head, so the head is released and re-owned; the list
    // has to stay alive until curl_easy_perform returns.
    HeaderList headers(curl_slist_append(nullptr, "Cache-Control: no-cache"));
    headers.reset(curl_slist_append(headers.release(), "Pragma: no-cache"));
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &DiscardBody);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, kLengthTimeoutS);
    const CURLcode result = curl_easy_perform(curl.get());
    // CURLE_WRITE_ERROR is the expected result when DiscardBody cut off a body; a reply with an
    // empty body ends with CURLE_OK.
    if (result != CURLE_OK && result != CURLE_WRITE_ERROR) {
        return -1;
    }
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    curl_off_t length = -1;
    // libcurl reports -1 when the headers give no length, for example with chunked encoding; that
    // case also becomes -1.
    if (status != 200 ||
        curl_easy_getinfo(curl.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK) {
        return -1;
    }
    return length < 0 ? -1 : static_cast<std::int64_t>(length);
}

// True when the whole body reached the sink, or when the sink itself ended the transfer. False on
// a wrong status, a transport error or cancellation.
bool CurlHttpClient::Fetch(const std::string& url, std::int64_t offset,
                           const std::function<bool(std::string_view piece)>& sink,
                           const std::atomic<bool>& cancel) {
    Easy curl = NewRequest(url, options_, cancel);
    if (!curl) {
        return false;
    }
    HeaderList headers(curl_slist_append(nullptr, "Accept: */*"));
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    // The state lives on this stack frame, which outlasts curl_easy_perform, the only time
    // WriteBody can reach it.
    FetchState state{curl.get(), offset, &sink};
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &state);
    // libcurl asks for the bytes from the offset onward, which is why WriteBody then requires 206.
    if (offset > 0) {
        curl_easy_setopt(curl.get(), CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(offset));
    }
    // Cancellation normally ends here with CURLE_ABORTED_BY_CALLBACK, which takes the final branch
    // and returns false.
    const CURLcode result = curl_easy_perform(curl.get());
    if (result == CURLE_OK) {
        return !state.badStatus;
    }
    // The sink ending the transfer on purpose is not a failure.
    return result == CURLE_WRITE_ERROR && !state.badStatus && !cancel;
}

}  // namespace nimbix
