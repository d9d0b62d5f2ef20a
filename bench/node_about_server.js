// Reference for the throughput rows: a minimal Node.js server answering the
// same bytes as /api/about, with the same headers, on a loopback port.
'use strict';
const http = require('http');
const body = '{"name":"Morvelan Talverine","version":"0.6.0"}\n';
const server = http.createServer((req, res) => {
  res.writeHead(200, {
    'Content-Type': 'application/json; charset=utf-8',
    'X-Content-Type-Options': 'nosniff',
    'X-Frame-Options': 'DENY',
    'Referrer-Policy': 'no-referrer',
    'Cache-Control': 'no-store',
  });
  res.end(body);
});
server.listen(0, '127.0.0.1', () => console.log(server.address().port));
