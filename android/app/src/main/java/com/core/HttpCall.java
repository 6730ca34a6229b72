package com.core;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.HttpURLConnection;
import java.net.URL;

/**
 * The game's HTTP requests on a device (the cloud save), made by the native library's HTTP worker
 * thread through the platform's own HTTP stack. Redirects are not followed, as on the desktop.
 */
public final class HttpCall {
    private HttpCall() {}

    /** What came back: the status (0 when no answer arrived), the body, or why it failed. */
    public static final class Answer {
        public int status;
        public byte[] body;
        public String error;
    }

    public static Answer perform(String method, String url, String[] headers, byte[] body, int connectMillis,
                                 int totalMillis, int maxBytes) {
        Answer answer = new Answer();
        final long deadline = System.nanoTime() + totalMillis * 1000000L;
        HttpURLConnection c = null;
        try {
            URL u = new URL(url);
            if (!"http".equals(u.getProtocol()) && !"https".equals(u.getProtocol())) {
                answer.error = "not an http or https address";
                return answer;
            }
            c = (HttpURLConnection) u.openConnection();
            c.setInstanceFollowRedirects(false);
            c.setUseCaches(false);
            c.setConnectTimeout(connectMillis);
            c.setReadTimeout(totalMillis);
            for (String h : headers) {
                int colon = h.indexOf(':');
                if (colon > 0) c.setRequestProperty(h.substring(0, colon).trim(), h.substring(colon + 1).trim());
            }
            if ("POST".equals(method)) {
                c.setRequestMethod("POST");
                c.setDoOutput(true);
                c.setFixedLengthStreamingMode(body.length);
                OutputStream out = c.getOutputStream();
                try {
                    out.write(body);
                } finally {
                    out.close();
                }
            }
            answer.status = c.getResponseCode();
            InputStream in = answer.status >= 400 ? c.getErrorStream() : c.getInputStream();
            ByteArrayOutputStream got = new ByteArrayOutputStream();
            if (in != null) {
                try {
                    byte[] buffer = new byte[16384];
                    for (int n; (n = in.read(buffer)) > 0;) {
                        if (got.size() + n > maxBytes) {
                            answer.error = "response too large (limit " + maxBytes + " bytes)";
                            return answer;
                        }
                        got.write(buffer, 0, n);
                        if (System.nanoTime() > deadline) {
                            answer.error = "timed out after " + totalMillis + " ms";
                            return answer;
                        }
                    }
                } finally {
                    in.close();
                }
            }
            answer.body = got.toByteArray();
        } catch (IOException | RuntimeException e) {
            answer.error = e.toString();
        } finally {
            if (c != null) c.disconnect();
        }
        return answer;
    }
}
