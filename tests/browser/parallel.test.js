'use strict';
// Fifty respondents at once, each in a page of one browser: fifty
// observations stored, each exactly as its respondent sent it.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const support = require('./support.js');

const respondents = 50;

test('fifty respondents in parallel each store their own observation', async (t) => {
	const server = await support.startServer('parallel');
	t.after(() => server.stop());
	const browser = await support.launchBrowser();
	t.after(() => browser.close());
	const before = support.readAnswers(server).length;
	const pages = await Promise.all(Array.from({ length: respondents }, () => browser.newPage()));
	const watched = pages.map((page) => support.watch(page));
	await Promise.all(pages.map((page, n) => support.fillRoad(page, server, support.answersFor(100 + n), null)));
	for (const page of pages)
		assert.match(await page.evaluate(() => document.body.innerText), /Merci de votre participation/);
	for (const seen of watched) {
		assert.deepEqual(seen.errors, []);
		assert.deepEqual(seen.refused, []);
	}
	await server.stop();
	const rows = support.readAnswers(server).slice(before);
	assert.equal(rows.length, respondents, 'one observation per respondent');
	const key = (row) => JSON.stringify(Object.keys(support.expectedRow(support.answersFor(0))).map((name) => row[name]));
	const stored = rows.map(key).sort();
	const sent = Array.from({ length: respondents }, (_, n) => key(support.expectedRow(support.answersFor(100 + n)))).sort();
	assert.deepEqual(stored, sent, 'every observation is stored exactly as sent');
});
