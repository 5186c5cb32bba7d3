// least_download THREADS LIST: the least program that does a download's job, for the figures to measure the
// application's downloads against. LIST has one line a file, "URL DESTINATION SHA256" separated by tabs. Each thread
// takes the next file, writes it beside its destination while hashing what arrives, checks the digest, syncs the
// file and renames it into place. Nothing else: no retries, progress or locks.

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <curl/curl.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

namespace {

struct Job {
    std::string url;
    std::string dest;
    std::string sha256;
};

struct Transfer {
    int descriptor;
    EVP_MD_CTX* digest;
};

std::size_t on_body(const char* data, std::size_t /*one*/, std::size_t size, Transfer* transfer) {
    EVP_DigestUpdate(transfer->digest, data, size);
    for (std::size_t written = 0; written < size;) {
        const auto count = ::write(transfer->descriptor, data + written, size - written);
        if (count <= 0) return 0;
        written += static_cast<std::size_t>(count);
    }
    return size;
}

std::string hex(const unsigned char* bytes, unsigned size) {
    std::string text;
    for (unsigned index = 0; index < size; ++index) {
        constexpr const char* digits = "0123456789abcdef";
        text += digits[bytes[index] >> 4];
        text += digits[bytes[index] & 15];
    }
    return text;
}

bool fetch(CURL* easy, EVP_MD_CTX* digest, const Job& job) {
    const auto side = job.dest + ".part";
    Transfer transfer{::open(side.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644), digest};
    if (transfer.descriptor < 0) return false;
    EVP_DigestInit_ex(digest, EVP_sha256(), nullptr);
    curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    const auto received = curl_easy_perform(easy) == CURLE_OK;

    unsigned char sum[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    EVP_DigestFinal_ex(digest, sum, &size);
    const auto synced = ::fsync(transfer.descriptor) == 0;
    const auto closed = ::close(transfer.descriptor) == 0;
    return received && synced && closed && hex(sum, size) == job.sha256 &&
           std::rename(side.c_str(), job.dest.c_str()) == 0;
}

void work(const std::vector<Job>& jobs, std::atomic<std::size_t>& next, std::atomic<bool>& failed) {
    CURL* easy = curl_easy_init();
    EVP_MD_CTX* digest = EVP_MD_CTX_new();
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &on_body);
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 512L * 1024);
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    for (auto index = next++; index < jobs.size() && !failed; index = next++) {
        if (!fetch(easy, digest, jobs[index])) failed = true;
    }
    EVP_MD_CTX_free(digest);
    curl_easy_cleanup(easy);
}

}  // namespace

int main(int count, char** words) {
    if (count != 3) return 2;
    std::vector<Job> jobs;
    std::ifstream list(words[2]);
    for (Job job;
         std::getline(list, job.url, '\t') && std::getline(list, job.dest, '\t') && std::getline(list, job.sha256);) {
        jobs.push_back(job);
    }

    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::atomic<std::size_t> next = 0;
    std::atomic<bool> failed = false;
    std::vector<std::thread> threads;
    for (auto index = std::stoul(words[1]); index > 0; --index) {
        threads.emplace_back(work, std::cref(jobs), std::ref(next), std::ref(failed));
    }
    for (auto& thread : threads) thread.join();
    curl_global_cleanup();
    return failed ? 1 : 0;
}
