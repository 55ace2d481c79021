'use strict';
// One respondent in a real browser: the sample's three pages filled by clicks
// and typing, sent, and the stored observation read back from the answers
// file. Every page of the road loads without a script error, a missing file
// or a redirect to itself; the traffic log keeps none of the answers.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const support = require('./support.js');

test('the sample form filled and sent in a browser stores every answer as given', async (t) => {
	const server = await support.startServer('road');
	t.after(() => server.stop());
	const browser = await support.launchBrowser();
	t.after(() => browser.close());
	const before = support.readAnswers(server).length;
	const page = await browser.newPage();
	const seen = support.watch(page);
	const answers = support.answersFor(1);
	await support.fillRoad(page, server, answers, 'road');
	const thanks = await page.evaluate(() => document.body.innerText);
	assert.match(thanks, /Merci de votre participation/);

	// The other pages of the road: the observations and the summary, the
	// message page, and a file that is not there.
	for (const [name, target] of [['observations', '/enquete.hyp?query=table&table=1&frames=no'],
		['summary', '/enquete.hyp?query=table&table=3&frames=no']]) {
		await page.goto(server.url(target), { waitUntil: 'load' });
		await support.shot(page, `road-${name}`);
		const broken = await page.$$eval('img', (images) => images.filter((i) => !i.complete || i.naturalWidth === 0).map((i) => i.src));
		assert.deepEqual(broken, [], `every picture of the ${name} page shows`);
	}
	const styles = await page.evaluate(() => Array.from(document.styleSheets).map((s) => s.href));
	assert.ok(styles.some((href) => href && href.endsWith('/talvek.css')), 'the pages link the style sheet');
	assert.deepEqual(seen.errors, [], 'no page of the road has a script or console error');
	assert.deepEqual(seen.refused, [], 'no request of the road fails, answers 404 or redirects to itself');
	assert.deepEqual(seen.dialogs, [], 'no page of the road shows a message');

	await server.stop();
	const rows = support.readAnswers(server);
	assert.equal(rows.length, before + 1, 'one observation more in the answers file');
	const stored = rows[rows.length - 1];
	const expected = support.expectedRow(answers);
	for (const [variable, value] of Object.entries(expected))
		assert.equal(stored[variable], value, `${variable} is stored as given`);

	// Answers are personal data: none of the values reaches the logs, in any
	// coding a request carries them.
	const log = server.logText();
	assert.ok(log.includes('query=save') || log.includes('query=page'), 'the road is in the traffic log');
	const lines = log.split('\n').filter((line) => line.trim() !== '');
	for (const line of lines) {
		const query = line.split('\t')[4] || '';
		for (const part of query.split('&').filter((p) => p !== '')) {
			const [name, value] = part.split('=');
			if (value !== undefined)
				assert.ok(['query', 'form', 'page'].includes(name.toLowerCase()), `the log keeps no value of ${name} (${query})`);
		}
	}
	for (const value of Object.values(expected).filter((v) => v.length > 3)) {
		const codings = [value, encodeURIComponent(value), encodeURIComponent(value).replace(/%20/g, '+'),
			escape(value).replace(/%20/g, '+')];
		for (const coding of codings)
			assert.ok(!log.includes(coding), `the log holds no trace of "${value}" (${coding})`);
	}
});

test('a missing file answers the message page, and a missing message page a plain 404', async (t) => {
	const server = await support.startServer('missing');
	t.after(() => server.stop());
	const browser = await support.launchBrowser();
	t.after(() => browser.close());
	const page = await browser.newPage();
	const seen = support.watch(page);
	const missing = await page.goto(server.url('/nothing-here.htm'), { waitUntil: 'load' });
	assert.equal(new URL(page.url()).pathname, '/_messages/index.htm');
	assert.equal(missing.status(), 404, 'the message page of a missing file answers 404');
	assert.match(await page.evaluate(() => document.body.innerText), /Page introuvable/);
	assert.deepEqual(seen.errors.filter((e) => !/status of 404/.test(e)), []);

	const fs = require('node:fs');
	const path = require('node:path');
	fs.rmSync(path.join(server.root, 'Pages/_messages'), { recursive: true });
	const direct = await server.get('/nothing-here.htm');
	assert.equal(direct.status, 302, 'a missing file is sent to the message page');
	const plain = await server.get(direct.headers.location);
	assert.equal(plain.status, 404, 'the missing message page answers 404 itself');
	assert.equal(plain.headers.location, undefined, 'and sends nowhere else');
});

// The message page's link back goes to the address that failed, and only
// when that address is a path of this site: whatever a crafted url holds
// (tabs and line breaks that browsers drop, backslashes they read as "/",
// a scheme, a second "/"), the link and a click on it stay on the site.
test('the message page links back only inside the site', async (t) => {
	const server = await support.startServer('back');
	t.after(() => server.stop());
	const browser = await support.launchBrowser();
	t.after(() => browser.close());
	const page = await browser.newPage();
	const origin = new URL(server.url('/')).origin;
	const cases = [
		['/enquete.hyp?query=home&lang=EN', '/enquete.hyp?query=home&lang=EN'],
		['/enquete.hyp?&query=x', '/enquete.hyp?&query=x'],
		['/\t/evil.example/', '/'], ['/\n/evil.example/', '/'], ['/\r\n/evil.example/', '/'],
		['/\t\t/evil.example', '/'], ['//evil.example/', '/'], ['/\\evil.example/', '/'],
		['/\\/evil.example/', '/'], ['https://evil.example/', '/'], ['javascript:alert(1)', '/'],
		[' //evil.example/', '/'], ['/\u0000/evil.example/', '/'], ['\t//evil.example/', '/'],
		// Dot segments that resolve away leave "//" at the start of the path.
		['/.//evil.example/phish', '/'], ['/..//evil.example/phish', '/'], ['/a/..//evil.example/phish', '/'],
		['/%2e//evil.example/phish', '/'], ['/%2E%2E//evil.example/phish', '/'], ['/././/evil.example/', '/'],
		['/a/b/../..//evil.example/', '/'], ['/%2e%2E//evil.example/', '/'],
		['/./enquete.hyp?query=home', '/enquete.hyp?query=home'],
	];
	for (const [crafted, expected] of cases) {
		const target = `/_messages/index.htm?lang=FR&status=404&url=${encodeURIComponent(crafted)}`;
		await page.goto(server.url(target), { waitUntil: 'load' });
		const [href, written] = await page.$eval('#back', (link) => [link.href, link.getAttribute('href')]);
		assert.equal(new URL(href).origin, origin, `${JSON.stringify(crafted)} links inside the site (${href})`);
		assert.ok(!written.startsWith('//'), `${JSON.stringify(crafted)} is no link to another host (${written})`);
		const resolved = new URL(href);
		assert.equal(resolved.pathname + resolved.search, expected, `${JSON.stringify(crafted)} links back to ${expected}`);
		await Promise.all([page.waitForNavigation({ waitUntil: 'load', timeout: 30000 }), page.click('#back')]);
		assert.equal(new URL(page.url()).origin, origin, `a click on the link of ${JSON.stringify(crafted)} stays on the site`);
	}
});
